#include "standings/table_findings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "generation/explanations.h"
#include "generation/look_alikes.h"
#include "generation/russian_text.h"
#include "generation/text_lines.h"

namespace wraithen {
namespace {

// --- the sentences -----------------------------------------------------------
// %1, %2, ... stand for what is filled in; names and words stand in «».

constexpr std::u8string_view kNotPhantomLine = u8"Строка %1 — не строка фантома %2: %3.";
constexpr std::u8string_view kTeamForm = u8"командных соревнований";
constexpr std::u8string_view kIndividualForm = u8"личных соревнований";
constexpr std::u8string_view kOtherForm = u8"Она записана как строка фантома %1.";
constexpr std::u8string_view kMoreUnread =
    u8"Строк, которые не читаются как строки фантома, всего %1; названы первые %2.";

constexpr std::u8string_view kFaultEmptyLine = u8"строка пуста";
constexpr std::u8string_view kFaultTime =
    u8"в столбце %1 ожидается время часы:минуты:секунды (минуты и секунды двумя цифрами до 59) и "
    u8"запятая";
constexpr std::u8string_view kFaultHours = u8"в столбце %1 часов больше, чем бывает у фантомов";
constexpr std::u8string_view kFaultEmptyName = u8"в столбце %1 нет имени участника";
constexpr std::u8string_view kFaultMissing =
    u8"строка кончается в столбце %1, раньше, чем все поля фантома";
constexpr std::u8string_view kFaultDashes = u8"в столбце %1 ожидаются поля «---,---»";
constexpr std::u8string_view kFaultTask =
    u8"в столбце %1 ожидается номер задачи от 1 до 100 без нулей впереди";
constexpr std::u8string_view kFaultVerdict = u8"в столбце %1 ожидается вердикт Ok или Bad";
constexpr std::u8string_view kFaultResult = u8"в столбце %1 в результате стоит не цифра";
constexpr std::u8string_view kFaultResultTooLarge =
    u8"в результате, со столбца %1, больше 15 значащих цифр: такой не сложить";
constexpr std::u8string_view kFaultTooLong =
    u8"строка длиннее 4096 знаков, а читаются только первые 4096";

constexpr std::u8string_view kSplit =
    u8"Участники «%1» (строка %2) и «%3» (строка %4) различаются только похожими буквами, "
    u8"регистром или пробелами (%5): возможно, это один участник в двух строках таблицы.";
constexpr std::u8string_view kSplitOther = u8"Имя «%1» — в строке %2.";
constexpr std::u8string_view kDiffLatin = u8"знак %1: латинская «%2» и русская «%3»";
constexpr std::u8string_view kDiffCase = u8"знак %1: «%2» и «%3»";
constexpr std::u8string_view kDiffBlank = u8"лишний пробел в знаке %1 имени «%2»";

constexpr std::u8string_view kAfterSolved =
    u8"Участник «%1» посылал задачу %2 после её первого Ok в строке %3 (посылок после него: %4); "
    u8"они не считаются.";
constexpr std::u8string_view kFirstOk = u8"Первый Ok — в строке %1.";

constexpr std::u8string_view kTimeBackwards =
    u8"Время %1 в строке %2 позже, чем %3 в строке %4 над ней: строки одного прогона стоят в "
    u8"обратном порядке протокола, и время в них сверху вниз не растёт.";
constexpr std::u8string_view kMoreBackwards = u8"Время идёт назад и в других местах: ещё %1.";

constexpr std::u8string_view kBeyondList =
    u8"Задача %1 (строка %2) — вне списка задач, в нём задач: %3; в таблице у неё свой столбец.";

std::string Number(std::size_t n) { return std::to_string(n); }

// A sentence's pattern turned into Windows-1251 once, filled in exactly as
// Fill fills it, into a text of the right size: a large table can give a
// finding for nearly every one of its cells.
class Sentence {
 public:
  explicit Sentence(std::u8string_view pattern) {
    const std::string text = Cp1251(pattern);
    std::string literal;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
        pieces_.push_back({std::move(literal), static_cast<std::size_t>(text[i + 1] - '1')});
        literal.clear();
        ++i;
      } else {
        literal.push_back(text[i]);
      }
    }
    pieces_.push_back({std::move(literal), kNoValue});
  }

  std::string operator()(std::initializer_list<std::string_view> args) const {
    const auto value = [&](const Piece& piece) {
      return piece.value < args.size() ? args.begin()[piece.value] : std::string_view();
    };
    std::size_t size = 0;
    for (const Piece& piece : pieces_) size += piece.literal.size() + value(piece).size();
    std::string out;
    out.reserve(size);
    for (const Piece& piece : pieces_) {
      out += piece.literal;
      out += value(piece);
    }
    return out;
  }

 private:
  static constexpr std::size_t kNoValue = std::numeric_limits<std::size_t>::max();
  // A piece of literal text, then the value that follows it (kNoValue for
  // none).
  struct Piece {
    std::string literal;
    std::size_t value;
  };
  std::vector<Piece> pieces_;
};

bool IsBlank(char c) { return c == ' ' || c == '\xa0' || c == '\t'; }

// Asks for the memory at `address` to be read ahead.
inline void ReadAhead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// --- places --------------------------------------------------------------------

// The column, from 1, of `at` (a place in `text`) in its line.
std::size_t ColumnOf(std::string_view text, const char* at) {
  const char* start = at;
  while (start != text.data() && start[-1] != '\n' && start[-1] != '\r') --start;
  return static_cast<std::size_t>(at - start) + 1;
}

// The column of the task's number on a phantom line whose name is `name`:
// just after the name's ",---,---,".
std::size_t TaskColumnOf(std::string_view text, std::string_view name) {
  return ColumnOf(text, name.data()) + name.size() + 9;
}

// --- names -------------------------------------------------------------------------

// The lower-case letter of a Windows-1251 upper-case one, else the byte.
constexpr std::array<char, 256> kLower = [] {
  std::array<char, 256> lower{};
  for (std::size_t b = 0; b < 256; ++b) lower[b] = static_cast<char>(b);
  for (std::size_t b = 'A'; b <= 'Z'; ++b) lower[b] = static_cast<char>(b + 32);
  for (std::size_t b = 0xc0; b <= 0xdf; ++b) lower[b] = static_cast<char>(b + 32);
  // Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ and their small forms.
  constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kPairs = {{
      {0x80, 0x90},
      {0x81, 0x83},
      {0x8a, 0x9a},
      {0x8c, 0x9c},
      {0x8d, 0x9d},
      {0x8e, 0x9e},
      {0x8f, 0x9f},
      {0xa1, 0xa2},
      {0xa3, 0xbc},
      {0xa5, 0xb4},
      {0xa8, 0xb8},
      {0xaa, 0xba},
      {0xaf, 0xbf},
      {0xb2, 0xb3},
      {0xbd, 0xbe},
  }};
  for (const auto& [upper, small] : kPairs) lower[upper] = static_cast<char>(small);
  return lower;
}();

// A character as a name's look is compared: a Latin look-alike as its
// Cyrillic letter, in lower case; by table, since every character of every
// name is folded.
constexpr std::array<char, 256> kFolded = [] {
  std::array<char, 256> folded{};
  for (std::size_t b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    if (const auto cyrillic = CyrillicFor(c)) c = *cyrillic;
    folded[b] = kLower[static_cast<unsigned char>(c)];
  }
  return folded;
}();

char Folded(char c) { return kFolded[static_cast<unsigned char>(c)]; }

// A hash of how `name` looks: without blanks, look-alikes and case folded.
std::uint64_t LookHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : name) {
    if (IsBlank(c)) continue;
    hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 0x100000001b3u;
  }
  return hash;
}

// Whether two names look alike: the same characters, blanks aside, once
// look-alikes and case are folded.
bool LookAlike(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && IsBlank(a[i])) ++i;
    while (j < b.size() && IsBlank(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (Folded(a[i++]) != Folded(b[j++])) return false;
  }
}

bool IsLatin(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What differs between two names that look alike, each said with its place
// (the character's number in the name, from 1).
std::string Differences(std::string_view a, std::string_view b) {
  std::vector<std::string> said;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    const bool sameHere = i < a.size() && j < b.size() && a[i] == b[j];
    if (!sameHere && i < a.size() && IsBlank(a[i])) {
      said.push_back(Fill(kDiffBlank, {Number(i + 1), a}));
      ++i;
      continue;
    }
    if (!sameHere && j < b.size() && IsBlank(b[j])) {
      said.push_back(Fill(kDiffBlank, {Number(j + 1), b}));
      ++j;
      continue;
    }
    if (i >= a.size() || j >= b.size()) break;  // never: the looks are equal
    if (!sameHere) {
      const std::string x(1, a[i]), y(1, b[j]);
      if (IsLatin(a[i]) != IsLatin(b[j])) {
        const bool latinFirst = IsLatin(a[i]);
        said.push_back(Fill(kDiffLatin, {Number(i + 1), latinFirst ? x : y, latinFirst ? y : x}));
      } else {
        said.push_back(Fill(kDiffCase, {Number(i + 1), x, y}));
      }
    }
    ++i;
    ++j;
  }
  std::string joined;
  for (const std::string& one : said) {
    if (!joined.empty()) joined += "; ";
    joined += one;
  }
  return joined;
}

std::u8string_view FaultPattern(PhantomFault fault) {
  switch (fault) {
    case PhantomFault::kEmptyLine:
      return kFaultEmptyLine;
    case PhantomFault::kTime:
      return kFaultTime;
    case PhantomFault::kHoursTooLarge:
      return kFaultHours;
    case PhantomFault::kEmptyName:
      return kFaultEmptyName;
    case PhantomFault::kMissingFields:
      return kFaultMissing;
    case PhantomFault::kDashes:
      return kFaultDashes;
    case PhantomFault::kTask:
      return kFaultTask;
    case PhantomFault::kVerdict:
      return kFaultVerdict;
    case PhantomFault::kResult:
      return kFaultResult;
    case PhantomFault::kResultTooLarge:
      return kFaultResultTooLarge;
    case PhantomFault::kTooLong:
      return kFaultTooLong;
  }
  return {};
}

// The sentence of `fault`, made once for every fault.
const Sentence& FaultSentence(PhantomFault fault) {
  static const std::vector<Sentence> sentences = [] {
    std::vector<Sentence> made;
    for (int f = 0; f <= static_cast<int>(PhantomFault::kTooLong); ++f)
      made.emplace_back(FaultPattern(static_cast<PhantomFault>(f)));
    return made;
  }();
  return sentences[static_cast<std::size_t>(fault)];
}

// The phantom of line `line`, which is read.
const Phantom& PhantomAt(const PhantomReading& reading, std::size_t line) {
  // Phantom i stands on line i or later: on line i itself while no line
  // above is unread.
  const auto& phantoms = reading.phantoms;
  if (line < phantoms.size() && phantoms[line].line == line) return phantoms[line];
  const auto end =
      phantoms.begin() + static_cast<std::ptrdiff_t>(std::min(line + 1, phantoms.size()));
  return *std::lower_bound(phantoms.begin(), end, line,
                           [](const Phantom& p, std::size_t l) { return p.line < l; });
}

// How many steps ahead the loops over large tables ask for memory.
constexpr std::size_t kAhead = 8;

// Each participant's topmost line, where a finding about the name points,
// worked out for the few participants such a finding names.
class FirstLines {
 public:
  explicit FirstLines(const Standings& s) : s_(s) {}

  std::size_t Of(std::size_t participant) {
    if (lines_.empty()) lines_.assign(s_.participants.size(), kUnknown);
    std::size_t& line = lines_[participant];
    if (line != kUnknown) return line;
    const Row& row = s_.rows[s_.participants[participant].row];
    for (const Cell& cell : s_.CellsOf(row)) {
      for (const std::uint32_t k : s_.SubmissionsOf(cell))
        line = std::min(line, s_.submissions[k].line);
    }
    return line;
  }

 private:
  static constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();
  const Standings& s_;
  std::vector<std::size_t> lines_;
};

void CheckSplitParticipants(std::string_view text, const PhantomReading& reading,
                            const Standings& s, FindingSink& sink) {
  // Open addressing over the looks' hashes; the first participant of each
  // look is kept.
  std::size_t capacity = 64;
  while (capacity < 2 * s.participants.size()) capacity *= 2;
  // A slot keeps the look's hash's low half, which tells most looks apart
  // before their names are compared.
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t id = std::numeric_limits<std::uint32_t>::max();
  };
  std::vector<Slot> slots(capacity);
  // A million names and their slots are far apart in memory: each name is
  // read ahead two steps early, its slot one step early.
  const std::size_t count = s.participants.size();
  const auto shift = static_cast<unsigned>(64 - std::countr_zero(capacity));
  const auto slotOf = [shift](std::uint64_t hash) {
    return static_cast<std::size_t>((hash * 0x9e3779b97f4a7c15u) >> shift);
  };
  std::array<std::uint64_t, kAhead> hashes{};
  const auto hashAhead = [&](std::size_t p) {
    if (p + 2 * kAhead < count) ReadAhead(s.participants[p + 2 * kAhead].name.data());
    if (p + kAhead < count) {
      hashes[(p + kAhead) % kAhead] = LookHash(s.participants[p + kAhead].name);
      ReadAhead(&slots[slotOf(hashes[(p + kAhead) % kAhead])]);
    }
  };
  for (std::size_t p = 0; p < std::min(count, kAhead); ++p)
    hashes[p] = LookHash(s.participants[p].name);
  FirstLines firstLine(s);
  static const Sentence split(kSplit), splitOther(kSplitOther);
  for (std::size_t p = 0; p < count; ++p) {
    const std::string_view name = s.participants[p].name;
    const std::uint64_t hash = hashes[p % kAhead];
    hashAhead(p);
    std::size_t i = slotOf(hash);
    std::uint32_t match = std::numeric_limits<std::uint32_t>::max();
    for (;; i = (i + 1) & (capacity - 1)) {
      Slot& slot = slots[i];
      if (slot.id == std::numeric_limits<std::uint32_t>::max()) {
        slot = {static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(p)};
        break;
      }
      if (slot.tag == static_cast<std::uint32_t>(hash) &&
          LookAlike(s.participants[slot.id].name, name)) {
        match = slot.id;
        break;
      }
    }
    if (match == std::numeric_limits<std::uint32_t>::max()) continue;
    const std::string_view earlier = s.participants[match].name;
    const std::size_t earlierLine = firstLine.Of(match);
    const std::size_t line = firstLine.Of(p);
    Finding finding(FindingKind::kSplitParticipant);
    finding.line = line;
    // The first character that differs, in this line.
    std::size_t k = 0;
    while (k < name.size() && k < earlier.size() && name[k] == earlier[k]) ++k;
    finding.column = ColumnOf(text, PhantomAt(reading, line).name.data()) + k;
    finding.message =
        split({earlier, Number(earlierLine), name, Number(line), Differences(earlier, name)});
    finding.notes.emplace_back(splitOther({earlier, Number(earlierLine)}),
                               ColumnOf(text, PhantomAt(reading, earlierLine).name.data()),
                               earlierLine);
    sink.Add(std::move(finding));
  }
}

void CheckAfterSolved(std::string_view text, const PhantomReading& reading, const Standings& s,
                      FindingSink& sink) {
  // The cells with submissions after their first Ok, each with its Ok's
  // line and the first line after it; the findings go in the order of those.
  struct After {
    std::size_t line = 0;
    std::size_t okLine = 0;
    std::uint32_t row = 0;
    std::uint32_t cell = 0;
  };
  std::vector<After> found;
  for (std::size_t r = 0; r < s.rows.size(); ++r) {
    const Row& row = s.rows[r];
    for (std::uint32_t c = row.firstCell; c < row.firstCell + row.cellCount; ++c) {
      const Cell& cell = s.cells[c];
      if (cell.solved && cell.submissions != cell.badBefore + 1)
        found.push_back({0, 0, static_cast<std::uint32_t>(r), c});
    }
  }
  if (found.empty()) return;
  // The submissions of a large table lie far apart: each is read ahead.
  const auto okAt = [&](const After& after) {
    const Cell& cell = s.cells[after.cell];
    return &s.submissions[s.cellSubmissions[cell.first + cell.badBefore]];
  };
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i + kAhead < found.size()) {
      const Submission* ahead = okAt(found[i + kAhead]);
      ReadAhead(ahead);
      ReadAhead(&s.submissions[s.cellSubmissions[s.cells[found[i + kAhead].cell].first +
                                                 s.cells[found[i + kAhead].cell].badBefore + 1]]);
    }
    const Cell& cell = s.cells[found[i].cell];
    found[i].okLine = okAt(found[i])->line;
    found[i].line = s.submissions[s.cellSubmissions[cell.first + cell.badBefore + 1]].line;
  }
  std::sort(found.begin(), found.end(),
            [](const After& a, const After& b) { return a.line < b.line; });

  static const Sentence afterSolved(kAfterSolved), firstOk(kFirstOk);
  const auto& phantoms = reading.phantoms;
  for (std::size_t i = 0; i < found.size(); ++i) {
    // The phantom of each line two steps early, its text one step early.
    if (i + 2 * kAhead < found.size())
      ReadAhead(&phantoms[std::min(found[i + 2 * kAhead].line, phantoms.size() - 1)]);
    if (i + kAhead < found.size()) {
      const std::size_t line = found[i + kAhead].line;
      if (line < phantoms.size()) ReadAhead(phantoms[line].name.data());
    }
    const After& after = found[i];
    const Row& row = s.rows[after.row];
    const Cell& cell = s.cells[after.cell];
    Finding finding(FindingKind::kAfterSolved);
    finding.line = after.line;
    finding.column = TaskColumnOf(text, PhantomAt(reading, after.line).name);
    finding.message = afterSolved(
        {s.ParticipantOf(row).name, Number(static_cast<std::size_t>(s.columns[cell.column].task)),
         Number(after.okLine), Number(cell.submissions - cell.badBefore - 1)});
    finding.notes.emplace_back(firstOk({Number(after.okLine)}), 0, after.okLine);
    sink.Add(std::move(finding));
  }
}

void CheckTimesBackwards(const PhantomReading& reading, FindingSink& sink) {
  const std::vector<Phantom>& p = reading.phantoms;
  // Blocks of lines whose times do not grow downwards: each run is one. A
  // block whose times are all at least the previous block's is a later run
  // appended; one that reaches below them means a time went backwards.
  // Times fall within a block, so a block's least time is its last: each
  // block is judged where it ends.
  static const Sentence backwards(kTimeBackwards), moreBackwards(kMoreBackwards);
  std::vector<Finding> listed;
  std::size_t more = 0;
  std::size_t blockStart = 0;
  std::int64_t aboveStart = 0;  // the first time of the block above blockStart's
  for (std::size_t k = 1; k <= p.size(); ++k) {
    if (k < p.size() && p[k].time <= p[k - 1].time) continue;
    // The block [blockStart, k) ends here.
    if (blockStart > 0 && p[k - 1].time < aboveStart) {
      const std::size_t j = blockStart;
      if (listed.size() == kListedTimesBackwards) {
        ++more;
      } else {
        Finding finding(FindingKind::kTimeBackwards);
        finding.line = p[j].line;
        finding.column = 1;
        finding.message = backwards({ClockText(p[j].time), Number(p[j].line),
                                     ClockText(p[j - 1].time), Number(p[j - 1].line)});
        listed.push_back(std::move(finding));
      }
    }
    if (k == p.size()) break;
    aboveStart = p[blockStart].time;
    blockStart = k;
  }
  if (more > 0) listed.front().notes.emplace_back(moreBackwards({Number(more)}));
  for (Finding& finding : listed) sink.Add(std::move(finding));
}

void CheckBeyondList(std::string_view text, const PhantomReading& reading, const Standings& s,
                     FindingSink& sink) {
  std::size_t listed = 0;
  for (const TaskColumn& column : s.columns) listed += column.beyondList ? 0 : 1;
  if (listed == s.columns.size()) return;
  std::vector<const Submission*> first(s.columns.size(), nullptr);
  for (const Submission& sub : s.submissions) {
    const Submission*& f = first[sub.column];
    if (s.columns[sub.column].beyondList && (f == nullptr || sub.line < f->line)) f = &sub;
  }
  static const Sentence beyondList(kBeyondList);
  for (std::size_t c = 0; c < s.columns.size(); ++c) {
    if (first[c] == nullptr) continue;
    Finding finding(FindingKind::kTaskBeyondList);
    finding.line = first[c]->line;
    finding.column = TaskColumnOf(text, PhantomAt(reading, first[c]->line).name);
    finding.message = beyondList({Number(static_cast<std::size_t>(s.columns[c].task)),
                                  Number(first[c]->line), Number(listed)});
    sink.Add(std::move(finding));
  }
}

}  // namespace

void ReportUnreadPhantoms(const PhantomReading& reading, CompetitionType type, FindingSink& sink) {
  if (reading.unread.empty()) return;
  const std::string form = Cp1251(type == ctTeam ? kTeamForm : kIndividualForm);
  const std::string other = Cp1251(type == ctTeam ? kIndividualForm : kTeamForm);
  static const Sentence notPhantomLine(kNotPhantomLine), otherForm(kOtherForm);
  for (const UnreadPhantom& unread : reading.unread) {
    Finding finding(FindingKind::kNotPhantomLine);
    finding.line = unread.line;
    finding.column = unread.column;
    finding.message = notPhantomLine(
        {Number(unread.line), form, FaultSentence(unread.fault)({Number(unread.column)})});
    if (unread.otherForm) finding.notes.emplace_back(otherForm({other}));
    if (&unread == &reading.unread.back() && reading.UnreadCount() > reading.unread.size()) {
      static const Sentence more(kMoreUnread);
      finding.notes.emplace_back(
          more({Number(reading.UnreadCount()), Number(reading.unread.size())}));
    }
    sink.Add(std::move(finding));
  }
}

void CheckStandings(std::string_view text, const PhantomReading& reading,
                    const Standings& standings, FindingSink& sink) {
  CheckSplitParticipants(text, reading, standings, sink);
  if (standings.type == ctTeam) {
    CheckAfterSolved(text, reading, standings, sink);
    CheckTimesBackwards(reading, sink);
  }
  CheckBeyondList(text, reading, standings, sink);
}

}  // namespace wraithen
