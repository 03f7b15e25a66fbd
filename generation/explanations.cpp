#include "generation/explanations.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "generation/look_alikes.h"
#include "generation/phrases.h"
#include "generation/russian_text.h"

namespace wraithen {
namespace {

// --- the sentences -----------------------------------------------------------
// %1, %2, ... stand for what is filled in; words and names stand in «».

constexpr std::u8string_view kEarlyTime =
    u8"Время посылки «%1» прочитано как %2, а начало соревнования — как %3: посылка раньше начала.";
constexpr std::u8string_view kEarlyEmpty =
    u8"Строка пуста: время посылки прочитано как 00:00:00, а начало соревнования — как %1.";
constexpr std::u8string_view kEarlyNoWord =
    u8"В строке нет второго слова, отделённого пробелом: время посылки прочитано как 00:00:00, "
    u8"а начало соревнования — как %1.";
constexpr std::u8string_view kEarlyLastWord =
    u8"Второе слово строки «%1» — последнее, а время посылки читается только до пробела после "
    u8"него: оно прочитано как 00:00:00, а начало соревнования — как %2.";
constexpr std::u8string_view kEarlyNotTime =
    u8"Второе слово строки «%1» — не время: оно прочитано как %2, а начало соревнования — как %3.";
constexpr std::u8string_view kNotSeparator =
    u8"В столбце %1 стоит %2: слова разделяет только пробел.";

constexpr std::u8string_view kNoMarker = u8"В строке нет «Программирование - ».";
constexpr std::u8string_view kNearMarker = u8"Похожий текст «%1» стоит в столбце %2: %3.";
constexpr std::u8string_view kMarkerAmongWords =
    u8"«Программирование - » стоит в столбце %1, среди первых четырёх слов строки, а там его не "
    u8"ищут.";
constexpr std::u8string_view kNoClose =
    u8"После «Программирование - » в столбце %1 нет закрывающей скобки «)».";

constexpr std::u8string_view kDiffNoBreakSpace = u8"в столбце %1 неразрывный пробел вместо пробела";
constexpr std::u8string_view kDiffTab = u8"в столбце %1 табуляция вместо пробела";
constexpr std::u8string_view kDiffEnDash = u8"в столбце %1 короткое тире «–» вместо «-»";
constexpr std::u8string_view kDiffEmDash = u8"в столбце %1 длинное тире «—» вместо «-»";
constexpr std::u8string_view kDiffSoftHyphen = u8"в столбце %1 мягкий перенос";
constexpr std::u8string_view kDiffReplaced =
    u8"в столбце %1 знак, которого нет в Windows-1251 (он стал «?»)";
constexpr std::u8string_view kDiffLatin = u8"в столбце %1 латинская «%2» вместо русской «%3»";
constexpr std::u8string_view kDiffNoBlankBefore = u8"в столбце %1 нет пробела перед «-»";
constexpr std::u8string_view kDiffNoBlankAfter = u8"в столбце %1 нет пробела после «-»";
constexpr std::u8string_view kDiffNoDash = u8"в столбце %1 нет « - » после слова";

constexpr std::u8string_view kNoTasks = u8"Список задач пуст.";
constexpr std::u8string_view kTriedNone =
    u8"Текст задачи «%1»: ни одна задача так не оканчивается.";
constexpr std::u8string_view kTriedMany = u8"Текст задачи «%1»: так оканчиваются задачи %2.";
constexpr std::u8string_view kTaskItem = u8"%1 «%2»";
constexpr std::u8string_view kAndMore = u8" и ещё %1";
constexpr std::u8string_view kInProblem = u8"В тексте задачи в столбце %1 стоит %2.";

constexpr std::u8string_view kTab = u8"табуляция";
constexpr std::u8string_view kNoBreakSpace = u8"неразрывный пробел";
constexpr std::u8string_view kSoftHyphen = u8"мягкий перенос";
constexpr std::u8string_view kReplaced = u8"знак, которого нет в Windows-1251 (он стал «?»)";

constexpr std::u8string_view kLookAlike = u8"В столбце %1 стоит %2%3; строка прочитана так: %4.";
constexpr std::u8string_view kMoreLookAlikes = u8" (и ещё таких знаков: %1)";
constexpr std::u8string_view kReadFirst = u8"первое поле «%1»";
constexpr std::u8string_view kReadName = u8"имя «%1»";
constexpr std::u8string_view kReadTask = u8"задача %1 «%2»";
constexpr std::u8string_view kReadDigits = u8"результат «%1»";
constexpr std::u8string_view kReadVerdict = u8"вердикт %1";
constexpr std::u8string_view kVerdictCut =
    u8"Вердикт «%1» содержит «Все тесты успешно пройдены» только до столбца %2 (там стоит %3), "
    u8"поэтому прочитан как Bad.";

constexpr std::u8string_view kTooManyTasks = u8"Непустых строк в списке задач: %1.";
constexpr std::u8string_view kStartTimeForm =
    u8"Время начала «%1» записано не как часы:минуты[:секунды] цифрами; оно прочитано как %2.";
constexpr std::u8string_view kEmptyProtocol = u8"Протокол пуст: фантомов нет.";
constexpr std::u8string_view kRepeatedLine = u8"Строка %1 повторяет строку %2.";
constexpr std::u8string_view kOnlyUnreadable = u8"Другие строки протокола читаются.";
constexpr std::u8string_view kOtherUnreadable = u8"Не читаются и другие строки: %1 (всего %2).";

// --- characters that look like others -----------------------------------------

constexpr char kTabByte = '\t';
constexpr char kNoBreakSpaceByte = '\xa0';
constexpr char kSoftHyphenByte = '\xad';

std::string Number(std::size_t n) { return std::to_string(n); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the character at `rawIndex` reads otherwise than it looks.
bool IsLookAlike(const LineView& line, std::size_t rawIndex) {
  const char c = line.raw[rawIndex];
  return c == kTabByte || c == kNoBreakSpaceByte || c == kSoftHyphenByte ||
         (c == '?' && line.IsReplaced(rawIndex));
}

// The name of a character that reads otherwise than it looks, or nothing.
std::optional<std::string> LookAlikeName(const LineView& line, std::size_t rawIndex) {
  switch (line.raw[rawIndex]) {
    case kTabByte:
      return Cp1251(kTab);
    case kNoBreakSpaceByte:
      return Cp1251(kNoBreakSpace);
    case kSoftHyphenByte:
      return Cp1251(kSoftHyphen);
    default:
      break;
  }
  if (line.raw[rawIndex] == '?' && line.IsReplaced(rawIndex)) return Cp1251(kReplaced);
  return std::nullopt;
}

// The raw indices of `line`'s look-alike characters that stand in the tidied
// line's offsets [from, to), ascending. One walk counts the tidied offsets:
// tidying drops the leading blanks and all but the first blank of a run, and
// a look-alike is never a blank.
std::vector<std::size_t> LookAlikesIn(const LineView& line, std::size_t from, std::size_t to) {
  std::vector<std::size_t> found;
  const std::string_view raw = line.raw;
  std::size_t kept = 0;
  bool leading = true;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ' ' && (leading || raw[i - 1] == ' ')) continue;
    leading = false;
    if (kept >= from && kept < to && IsLookAlike(line, i)) found.push_back(i);
    ++kept;
  }
  return found;
}

std::size_t OffsetIn(std::string_view whole, std::string_view part) {
  return static_cast<std::size_t>(part.data() - whole.data());
}

std::string Column(const LineView& line, std::size_t tidiedOffset) {
  return Number(RawColumn(line.raw, tidiedOffset));
}

// --- the unreadable lines ---------------------------------------------------

void ExplainEarly(const LineView& line, const LineTrace& trace, Finding& finding) {
  const std::string start = ClockText(trace.start);
  const std::size_t timeOffset = OffsetIn(trace.line, trace.entryTime);
  finding.column = RawColumn(line.raw, timeOffset);
  if (trace.line.empty()) {
    finding.column = 1;
    finding.notes.emplace_back(Fill(kEarlyEmpty, {start}));
  } else if (!trace.entryTimeCut && OffsetIn(trace.line, trace.afterWords) == 0) {
    finding.notes.emplace_back(Fill(kEarlyNoWord, {start}));
  } else if (!trace.entryTimeCut) {
    finding.column = RawColumn(line.raw, OffsetIn(trace.line, trace.afterWords));
    finding.notes.emplace_back(Fill(kEarlyLastWord, {trace.afterWords, start}));
  } else if (IsClockTimeForm(trace.entryTime)) {
    finding.notes.emplace_back(Fill(kEarlyTime, {trace.entryTime, ClockText(trace.entry), start}));
  } else {
    finding.notes.emplace_back(
        Fill(kEarlyNotTime, {trace.entryTime, ClockText(trace.entry), start}));
  }
  // A tab or a non-breaking space among the first words keeps them from
  // being cut where they look cut.
  const std::size_t wordsEnd =
      trace.entryTimeCut ? timeOffset + trace.entryTime.size() + 1 : trace.line.size();
  const auto separators = LookAlikesIn(line, 0, wordsEnd);
  for (const std::size_t i : separators) {
    if (line.raw[i] != kTabByte && line.raw[i] != kNoBreakSpaceByte) continue;
    finding.column = i + 1;
    finding.notes.emplace_back(Fill(kNotSeparator, {Number(i + 1), *LookAlikeName(line, i)}),
                               i + 1);
    break;
  }
}

// The course marker's word with look-alikes folded to what they look like:
// each kept character with its offset in the tidied line.
struct Folded {
  std::string text;
  std::vector<std::size_t> offsets;
};

Folded Fold(const LineView& line, std::string_view tidied) {
  Folded folded;
  for (std::size_t j = 0; j < tidied.size(); ++j) {
    char c = tidied[j];
    if (c == kSoftHyphenByte) continue;
    if (c == '?') {
      // Only a "?" that stands for a character without a Windows-1251 form
      // (a zero-width space, say) is folded away.
      const std::size_t column = RawColumn(line.raw, j);
      if (column <= line.raw.size() && line.IsReplaced(column - 1)) continue;
    }
    if (c == kNoBreakSpaceByte || c == kTabByte) c = ' ';
    else if (c == '\x96' || c == '\x97') c = '-';
    else if (const auto cyrillic = CyrillicFor(c)) c = *cyrillic;
    folded.text.push_back(c);
    folded.offsets.push_back(j);
  }
  return folded;
}

// What differs between the tidied line's characters [from, to) and the
// marker's, each said with its column; the first difference's column.
std::vector<std::string> MarkerDifferences(const LineView& line, std::string_view tidied,
                                           std::size_t from, std::size_t to,
                                           std::size_t& firstColumn) {
  std::vector<std::string> differences;
  firstColumn = 0;
  const auto note = [&](std::u8string_view pattern, std::size_t offset,
                        std::initializer_list<std::string_view> more = {}) {
    const std::string column = Column(line, offset);
    if (firstColumn == 0) firstColumn = RawColumn(line.raw, offset);
    std::vector<std::string_view> args = {column};
    args.insert(args.end(), more.begin(), more.end());
    std::string text;
    if (args.size() == 1) text = Fill(pattern, {args[0]});
    else text = Fill(pattern, {args[0], args[1], args[2]});
    differences.push_back(std::move(text));
  };
  for (std::size_t j = from; j < to; ++j) {
    const char c = tidied[j];
    if (c == kNoBreakSpaceByte) note(kDiffNoBreakSpace, j);
    else if (c == kTabByte) note(kDiffTab, j);
    else if (c == '\x96') note(kDiffEnDash, j);
    else if (c == '\x97') note(kDiffEmDash, j);
    else if (c == kSoftHyphenByte) note(kDiffSoftHyphen, j);
    else if (c == '?' && line.IsReplaced(RawColumn(line.raw, j) - 1)) note(kDiffReplaced, j);
    else if (const auto cyrillic = CyrillicFor(c)) {
      const std::string latin(1, c), russian(1, *cyrillic);
      note(kDiffLatin, j, {latin, russian});
    }
  }
  return differences;
}

void ExplainUnknownCourse(const LineView& line, const LineTrace& trace, Finding& finding) {
  const std::size_t wordsEnd = OffsetIn(trace.line, trace.afterWords);
  finding.column = RawColumn(line.raw, wordsEnd);
  if (trace.marker != std::string_view::npos) {
    finding.column = RawColumn(line.raw, trace.marker);
    finding.notes.emplace_back(Fill(kNoClose, {Column(line, trace.marker)}), finding.column);
    return;
  }
  finding.notes.emplace_back(Cp1251(kNoMarker));
  if (const auto among = trace.line.find(CourseMarker); among != std::string_view::npos) {
    finding.column = RawColumn(line.raw, among);
    finding.notes.emplace_back(Fill(kMarkerAmongWords, {Column(line, among)}), finding.column);
    return;
  }
  // The marker's word with look-alike letters, dashes and blanks, or with
  // an invisible character inside it.
  const std::string_view word = CourseMarker.substr(0, CourseMarker.size() - 3);
  const Folded folded = Fold(line, trace.line);
  const auto at = folded.text.find(word);
  if (at == std::string::npos) return;
  std::size_t end = at + word.size();  // in the folded text
  std::vector<std::string> extra;
  std::size_t extraColumn = 0;
  const auto offsetOf = [&](std::size_t k) {
    return k < folded.offsets.size() ? folded.offsets[k] : trace.line.size();
  };
  const std::string_view after = std::string_view(folded.text).substr(end);
  if (after.starts_with(" - ")) {
    end += 3;
  } else if (after.starts_with("-")) {
    extraColumn = RawColumn(line.raw, offsetOf(end));
    extra.push_back(Fill(kDiffNoBlankBefore, {Number(extraColumn)}));
    end += after.starts_with("- ") ? 2 : 1;
  } else if (after.starts_with(" -")) {
    extraColumn = RawColumn(line.raw, offsetOf(end + 2));
    extra.push_back(Fill(kDiffNoBlankAfter, {Number(extraColumn)}));
    end += 2;
  } else {
    extraColumn = RawColumn(line.raw, offsetOf(end));
    extra.push_back(Fill(kDiffNoDash, {Number(extraColumn)}));
  }
  const std::size_t from = folded.offsets[at];
  const std::size_t to = end > 0 ? offsetOf(end - 1) + 1 : from;
  std::size_t firstColumn = 0;
  std::vector<std::string> differences = MarkerDifferences(line, trace.line, from, to, firstColumn);
  if (firstColumn == 0 || (extraColumn != 0 && extraColumn < firstColumn))
    firstColumn = extraColumn;
  differences.insert(differences.end(), extra.begin(), extra.end());
  if (differences.empty()) return;
  std::string joined;
  for (const std::string& difference : differences) {
    if (!joined.empty()) joined += ", ";
    joined += difference;
  }
  finding.column = firstColumn;
  finding.notes.emplace_back(
      Fill(kNearMarker, {trace.line.substr(from, to - from), Column(line, from), joined}),
      firstColumn);
}

// The tasks whose names end with `query`, by number and name, the first few.
std::string TasksEndingWith(const TaskList& tasks, std::string_view query) {
  constexpr int kListed = 3;
  std::string listed;
  int count = 0;
  for (int i = 1; i <= tasks.TaskCount; ++i) {
    if (!std::string_view(tasks.entries[i - 1]).ends_with(query)) continue;
    if (++count > kListed) continue;
    if (!listed.empty()) listed += ", ";
    listed += Fill(kTaskItem, {Number(static_cast<std::size_t>(i)), tasks.entries[i - 1]});
  }
  if (count > kListed)
    listed += Fill(kAndMore, {Number(static_cast<std::size_t>(count - kListed))});
  return listed;
}

void ExplainUnknownTask(const LineView& line, const LineTrace& trace, const TaskList& tasks,
                        Finding& finding) {
  const std::size_t problem = OffsetIn(trace.line, trace.rest);
  finding.column = RawColumn(line.raw, problem);
  if (tasks.TaskCount == 0) {
    finding.notes.emplace_back(Cp1251(kNoTasks));
  } else {
    for (const auto& [text, task] : trace.tries) {
      const std::string ending = TasksEndingWith(tasks, text);
      finding.notes.emplace_back(ending.empty() ? Fill(kTriedNone, {text})
                                                : Fill(kTriedMany, {text, ending}));
    }
  }
  const auto inProblem = LookAlikesIn(line, problem, trace.line.size());
  if (!inProblem.empty()) {
    const std::size_t i = inProblem.front();
    finding.column = i + 1;
    finding.notes.emplace_back(Fill(kInProblem, {Number(i + 1), *LookAlikeName(line, i)}), i + 1);
  }
}

// The verdict with its look-alikes read as what they look like: a
// non-breaking space or a tab as a blank, invisible characters left out.
bool HoldsPhraseLookingAlike(const LineView& line, const LineTrace& trace) {
  std::string folded;
  const std::size_t from = OffsetIn(trace.line, trace.verdict);
  for (std::size_t j = 0; j < trace.verdict.size(); ++j) {
    const char c = trace.verdict[j];
    if (c == kSoftHyphenByte) continue;
    if (c == '?' && line.IsReplaced(RawColumn(line.raw, from + j) - 1)) continue;
    folded.push_back(c == kNoBreakSpaceByte || c == kTabByte ? ' ' : c);
  }
  return folded.find(AllTestsPhrase) != std::string::npos;
}

}  // namespace

bool LineView::IsReplaced(std::size_t i) const {
  return std::binary_search(replaced.begin(), replaced.end(), i);
}

bool IsClockTimeForm(std::string_view text) {
  std::size_t colons = 0;
  bool digitBefore = false;
  for (const char c : text) {
    if (IsDigit(c)) {
      digitBefore = true;
    } else if (c == ':' && digitBefore) {
      ++colons;
      digitBefore = false;
    } else {
      return false;
    }
  }
  return digitBefore && (colons == 1 || colons == 2);
}

std::string ClockText(std::int64_t seconds) {
  std::string text = seconds < 0 ? "-" : "";
  // The magnitude of the most negative value fits an unsigned one.
  const std::uint64_t magnitude =
      seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
  const auto two = [](std::uint64_t n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
  };
  text += two(magnitude / 3600) + ":" + two(magnitude % 3600 / 60) + ":" + two(magnitude % 60);
  return text;
}

Finding ExplainUnreadable(const LineView& line, LineFailure failure, const LineTrace& trace,
                          const TaskList& tasks, std::string message) {
  Finding finding(*KindOf(failure));
  finding.line = line.index;
  finding.message = std::move(message);
  switch (failure) {
    case LineFailure::kEarly:
      ExplainEarly(line, trace, finding);
      break;
    case LineFailure::kUnknownCourse:
      ExplainUnknownCourse(line, trace, finding);
      break;
    case LineFailure::kUnknownTask:
      ExplainUnknownTask(line, trace, tasks, finding);
      break;
    case LineFailure::kNone:
      break;
  }
  finding.column = std::max<std::size_t>(finding.column, 1);
  return finding;
}

std::optional<Finding> CheckLookAlikes(const LineView& line, const LineTrace& trace,
                                       const LineReading& reading, const TaskList& tasks) {
  // The course part, the one character before it and the one after its ")"
  // are dropped whatever they hold; the verdict counts only by its phrase.
  const std::size_t courseFrom = trace.marker == 0 ? 0 : trace.marker - 1;
  const std::size_t courseTo =
      trace.close == std::string_view::npos ? trace.line.size() : trace.close + 2;
  const std::size_t verdictFrom = OffsetIn(trace.line, trace.verdict);
  std::vector<std::size_t> changing = LookAlikesIn(line, 0, courseFrom);
  const std::vector<std::size_t> inProblem =
      LookAlikesIn(line, courseTo, std::max(courseTo, verdictFrom == 0 ? 0 : verdictFrom - 1));
  changing.insert(changing.end(), inProblem.begin(), inProblem.end());
  if (!changing.empty()) {
    const std::size_t i = changing.front();
    std::string more;
    if (changing.size() > 1) more = Fill(kMoreLookAlikes, {Number(changing.size() - 1)});
    std::string read =
        Fill(kReadFirst, {reading.first}) + ", " + Fill(kReadName, {reading.name}) + ", " +
        Fill(kReadTask, {Number(static_cast<std::size_t>(reading.task)),
                         tasks.entries[static_cast<std::size_t>(reading.task) - 1]}) +
        ", " + Fill(kReadDigits, {reading.digits}) + ", " +
        Fill(kReadVerdict, {reading.ok ? "Ok" : "Bad"});
    Finding finding(FindingKind::kLookAlike);
    finding.line = line.index;
    finding.column = i + 1;
    finding.message = Fill(kLookAlike, {Number(i + 1), *LookAlikeName(line, i), more, read});
    return finding;
  }
  if (!reading.ok && HoldsPhraseLookingAlike(line, trace)) {
    const auto inVerdict = LookAlikesIn(line, verdictFrom, trace.line.size());
    if (inVerdict.empty()) return std::nullopt;
    const std::size_t i = inVerdict.front();
    Finding finding(FindingKind::kVerdictCut);
    finding.line = line.index;
    finding.column = i + 1;
    finding.message = Fill(kVerdictCut, {trace.verdict, Number(i + 1), *LookAlikeName(line, i)});
    return finding;
  }
  return std::nullopt;
}

Finding TooManyTasks(std::string message, std::size_t taskLines) {
  Finding finding(FindingKind::kTooManyTasks);
  finding.message = std::move(message);
  finding.notes.emplace_back(Fill(kTooManyTasks, {Number(taskLines)}));
  return finding;
}

Finding StartTimeForm(std::string_view startTime, std::int64_t read) {
  Finding finding(FindingKind::kStartTimeForm);
  finding.message = Fill(kStartTimeForm, {startTime, ClockText(read)});
  return finding;
}

Finding EmptyProtocol() {
  Finding finding(FindingKind::kEmptyProtocol);
  finding.message = Cp1251(kEmptyProtocol);
  return finding;
}

Finding RepeatedLine(std::size_t line, std::size_t earlier) {
  Finding finding(FindingKind::kRepeatedLine);
  finding.line = line;
  finding.column = 1;
  finding.message = Fill(kRepeatedLine, {Number(line), Number(earlier)});
  return finding;
}

std::string OtherUnreadable(std::size_t count, std::span<const std::size_t> listed) {
  if (count == 0) return Cp1251(kOnlyUnreadable);
  std::string numbers;
  for (const std::size_t index : listed) {
    if (!numbers.empty()) numbers += ", ";
    numbers += Number(index);
  }
  if (count > listed.size()) numbers += ", ...";
  return Fill(kOtherUnreadable, {numbers, Number(count)});
}

std::string Finding::Text() const {
  std::string text = message;
  for (const FindingNote& note : notes) {
    if (!text.empty()) text += ' ';
    text += note.text;
  }
  return text;
}

std::vector<std::string> Finding::NoteTexts() const {
  std::vector<std::string> texts;
  for (const FindingNote& note : notes) texts.push_back(note.text);
  return texts;
}

}  // namespace wraithen
