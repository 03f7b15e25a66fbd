#include "standings/exchange.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "generation/explanations.h"
#include "generation/russian_text.h"
#include "io/cp1251_table.h"
#include "standings/text_out.h"

namespace wraithen {
namespace {

// --- the sentences -------------------------------------------------------------

constexpr std::u8string_view kGymTitle =
    u8"Название соревнования записано для Codeforces Gym как «%1»: %2.";
constexpr std::u8string_view kGymTask =
    u8"Название задачи %1 записано для Codeforces Gym как «%2»: %3.";
constexpr std::u8string_view kGymName = u8"Имя участника записано для Codeforces Gym как «%1»: %2.";
constexpr std::u8string_view kFeedTitle =
    u8"Название соревнования записано в ленту событий ICPC как «%1»: %2.";
constexpr std::u8string_view kNameLine = u8"Так имя стоит в этой строке фантомов.";
constexpr std::u8string_view kChangedQuote = u8"кавычки «\"» заменены на «'»";
constexpr std::u8string_view kChangedBreak = u8"переводы строки заменены пробелами";
constexpr std::u8string_view kChangedControl = u8"управляющие знаки заменены пробелами";
constexpr std::u8string_view kChangedComma = u8"запятые заменены на «;»";
constexpr std::u8string_view kChangedInvalid =
    u8"байты, которые не читаются как UTF-8, заменены знаком U+FFFD";
constexpr std::u8string_view kAfterEnd =
    u8"Посылка сделана в %1, позже конца соревнования (длительность %2); в файл она записана.";

// --- characters ------------------------------------------------------------------

constexpr char32_t kReplacement = 0xfffd;

// The code point at `text[i]`, moving `i` past it. An ill-formed sequence
// gives U+FFFD for its longest well-formed start (or one byte), as Unicode
// recommends, and sets `invalid`.
char32_t NextUtf8(std::string_view text, std::size_t& i, bool& invalid) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  std::size_t more = 0;
  unsigned char low = 0x80, high = 0xbf;
  char32_t c = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    more = 1, c = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    more = 2, c = lead & 0x0f;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    more = 3, c = lead & 0x07;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  } else {
    invalid = true;
    return kReplacement;
  }
  for (std::size_t k = 0; k < more; ++k) {
    if (i >= text.size() || byte(i) < low || byte(i) > high) {
      invalid = true;
      return kReplacement;
    }
    c = c << 6 | (byte(i++) & 0x3f);
    low = 0x80, high = 0xbf;
  }
  return c;
}

// Calls `each` with the code point of every byte of Windows-1251 `text`.
template <typename Each>
void ForEachCp1251(std::string_view text, Each&& each) {
  for (const char byte : text)
    each(static_cast<char32_t>(cp1251::kDecode[static_cast<unsigned char>(byte)]));
}

// `text` (UTF-8, ill-formed sequences as U+FFFD) as Windows-1251, for a
// message; characters without a form there become "?".
std::string Cp1251OfUtf8(std::string_view text) {
  std::string out;
  bool invalid = false;
  for (std::size_t i = 0; i < text.size();)
    out.push_back(cp1251::Encode(NextUtf8(text, i, invalid)));
  return out;
}

// --- the Gym's quoted and comma-separated texts ------------------------------------

// What had to change in one text for the Gym.
struct GymChanges {
  bool quote = false;
  bool lineBreak = false;
  bool control = false;
  bool comma = false;
  bool invalid = false;

  bool Any() const { return quote || lineBreak || control || comma || invalid; }
};

constexpr bool IsLineBreak(char32_t c) {
  return c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0x2028 ||
         c == 0x2029;
}

constexpr bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// The Windows-1251 bytes that the Gym takes as they stand in a quoted text:
// none of them changes there (see GymText).
constexpr std::array<bool, 256> kGymAsItStands = [] {
  std::array<bool, 256> takes{};
  for (std::size_t b = 0; b < 256; ++b) {
    const char32_t c = cp1251::kDecode[b];
    takes[b] = c != '"' && !IsLineBreak(c) && !IsControl(c);
  }
  return takes;
}();

bool GymTakesAsItStands(std::string_view text) {
  for (const char byte : text) {
    if (!kGymAsItStands[static_cast<unsigned char>(byte)]) return false;
  }
  return true;
}

// Writes the Gym's form of one text's characters into `out` (UTF-8) and
// `shown` (Windows-1251, for the message), noting what changed. `commas`: the
// text stands unquoted between commas.
class GymText {
 public:
  GymText(std::string& out, bool commas) : out_(out), commas_(commas) {}

  void Put(char32_t c) {
    const bool crlf = afterCr_ && c == '\n';
    afterCr_ = c == '\r';
    if (crlf) return;  // CR LF is one line break, one blank
    if (c == '"') {
      changes_.quote = true;
      c = '\'';
    } else if (commas_ && c == ',') {
      changes_.comma = true;
      c = ';';
    } else if (IsLineBreak(c)) {
      changes_.lineBreak = true;
      c = ' ';
    } else if (IsControl(c)) {
      changes_.control = true;
      c = ' ';
    }
    text_out::AppendChar(out_, c, text_out::Escape::kNone);
    shown_.push_back(cp1251::Encode(c));
  }

  void PutCp1251(std::string_view text) {
    ForEachCp1251(text, [this](char32_t c) { Put(c); });
  }

  void PutUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) Put(NextUtf8(text, i, changes_.invalid));
  }

  const GymChanges& changes() const { return changes_; }
  const std::string& shown() const { return shown_; }

 private:
  std::string& out_;
  bool commas_;
  bool afterCr_ = false;
  GymChanges changes_;
  std::string shown_;
};

// The changes as a clause of the finding's sentence (Windows-1251).
std::string ChangesClause(const GymChanges& changes) {
  std::string clause;
  const auto add = [&](bool changed, std::u8string_view phrase) {
    if (!changed) return;
    if (!clause.empty()) clause += "; ";
    clause += Cp1251(phrase);
  };
  add(changes.quote, kChangedQuote);
  add(changes.lineBreak, kChangedBreak);
  add(changes.control, kChangedControl);
  add(changes.comma, kChangedComma);
  add(changes.invalid, kChangedInvalid);
  return clause;
}

Finding TextChanged(std::string message) {
  Finding finding(FindingKind::kTextChangedForFormat);
  finding.message = std::move(message);
  return finding;
}

// --- numbers and times ------------------------------------------------------------

void AppendNumber(std::string& out, std::int64_t n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

void AppendTwoDigits(std::string& out, std::int64_t n) {
  out.push_back(static_cast<char>('0' + n / 10));
  out.push_back(static_cast<char>('0' + n % 10));
}

// A relative time: h:mm:ss.000, with all the hours' digits.
void AppendRelTime(std::string& out, std::int64_t seconds) {
  AppendNumber(out, seconds / 3600);
  out.push_back(':');
  AppendTwoDigits(out, seconds / 60 % 60);
  out.push_back(':');
  AppendTwoDigits(out, seconds % 60);
  out += ".000";
}

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
constexpr std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  std::int64_t year = 1970;
  std::int64_t month = 1;
  std::int64_t day = 1;
};

constexpr CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

static_assert(DaysFromCivil(1970, 1, 1) == 0 && DaysFromCivil(2000, 3, 1) == 11017);
static_assert(CivilFromDays(11017).year == 2000 && CivilFromDays(11017).month == 3);

bool IsCalendarDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  const CivilDate back = CivilFromDays(DaysFromCivil(year, month, day));
  return back.year == year && back.month == month && back.day == day;
}

// The years the feed's timestamps hold: its schema's [12][0-9]{3}.
constexpr std::int64_t kFirstYear = 1000;
constexpr std::int64_t kLastYear = 2999;
constexpr int kMaxOffsetMinutes = 18 * 60;

// Writes the contest's absolute times: the contest's local day and a time
// in seconds from its start, as 2026-12-17T09:12:05.000+03:00. Times come in
// time order mostly, so the day's text is kept until the day changes.
class IsoTimes {
 public:
  explicit IsoTimes(const ContestInfo& contest)
      : firstDay_(DaysFromCivil(contest.year, contest.month, contest.day)),
        startSeconds_(contest.startSeconds) {
    const int offset = contest.utcOffsetMinutes;
    offset_ += offset < 0 ? '-' : '+';
    const int magnitude = offset < 0 ? -offset : offset;
    AppendTwoDigits(offset_, magnitude / 60);
    offset_ += ':';
    AppendTwoDigits(offset_, magnitude % 60);
  }

  // The local day, counted from 1970-01-01, of `seconds` after the start.
  std::int64_t DayOf(std::int64_t seconds) const { return firstDay_ + FloorDiv(Local(seconds)); }

  void Append(std::string& out, std::int64_t seconds) {
    const std::int64_t local = Local(seconds);
    const std::int64_t day = firstDay_ + FloorDiv(local);
    if (day != cachedDay_) {
      cachedDay_ = day;
      const CivilDate date = CivilFromDays(day);
      dayText_.clear();
      AppendNumber(dayText_, date.year);
      dayText_ += '-';
      AppendTwoDigits(dayText_, date.month);
      dayText_ += '-';
      AppendTwoDigits(dayText_, date.day);
      dayText_ += 'T';
    }
    const std::int64_t ofDay = local - FloorDiv(local) * kSecondsPerDay;
    out += dayText_;
    AppendTwoDigits(out, ofDay / 3600);
    out.push_back(':');
    AppendTwoDigits(out, ofDay / 60 % 60);
    out.push_back(':');
    AppendTwoDigits(out, ofDay % 60);
    out += ".000";
    out += offset_;
  }

 private:
  std::int64_t Local(std::int64_t seconds) const { return startSeconds_ + seconds; }
  static std::int64_t FloorDiv(std::int64_t local) {
    return local >= 0 ? local / kSecondsPerDay : -((-local + kSecondsPerDay - 1) / kSecondsPerDay);
  }

  std::int64_t firstDay_;
  std::int64_t startSeconds_;
  std::string offset_;
  std::int64_t cachedDay_ = std::numeric_limits<std::int64_t>::min();
  std::string dayText_;
};

// --- what both formats share ------------------------------------------------------

// The contest's length in seconds, or nothing when it is too long to count
// in seconds (then no submission is after it).
std::optional<std::int64_t> LengthSeconds(const ContestInfo& contest) {
  if (contest.lengthMinutes > std::numeric_limits<std::int64_t>::max() / 60) return std::nullopt;
  return contest.lengthMinutes * 60;
}

void ReportAfterEnd(const Standings& standings, const ContestInfo& contest, FindingSink& findings) {
  const std::optional<std::int64_t> end = LengthSeconds(contest);
  if (!end) return;
  const std::string length = HoursMinutes(contest.lengthMinutes);
  for (const Submission& submission : standings.submissions) {
    if (submission.time <= *end) continue;
    Finding finding(FindingKind::kAfterContestEnd);
    finding.line = submission.line;
    finding.column = 1;
    finding.message = Fill(kAfterEnd, {ClockText(submission.time), length});
    findings.Add(std::move(finding));
  }
}

std::optional<ExchangeRefusal> CommonRefusal(const Standings& standings,
                                             const ContestInfo& contest) {
  if (standings.type != ctTeam) return ExchangeRefusal::kIndividualCompetition;
  if (contest.lengthMinutes < 1) return ExchangeRefusal::kLength;
  return std::nullopt;
}

std::vector<std::string> Labels(const Standings& standings) {
  std::vector<std::string> labels;
  labels.reserve(standings.columns.size());
  for (std::size_t c = 0; c < standings.columns.size(); ++c) labels.push_back(ColumnLabel(c));
  return labels;
}

// The task's name, Windows-1251: the task list's, or its number.
std::string TaskName(const TaskColumn& column) {
  return column.name.empty() ? std::to_string(column.task) : column.name;
}

// --- JSON ----------------------------------------------------------------------------

void AppendJsonCp1251(std::string& out, std::string_view text) {
  out.push_back('"');
  text_out::AppendCp1251(out, text, text_out::Escape::kJson);
  out.push_back('"');
}

// Appends a JSON string of UTF-8 `text`, decoded as the Gym's title is;
// true when an ill-formed sequence was written as U+FFFD.
bool AppendJsonUtf8(std::string& out, std::string_view text) {
  bool invalid = false;
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();)
    text_out::AppendChar(out, NextUtf8(text, i, invalid), text_out::Escape::kJson);
  out.push_back('"');
  return invalid;
}

// Asks for the name of the participant a few after `p` to be read ahead:
// the names of a large field lie far apart in the phantom text.
void ReadNameAhead(const Standings& standings, std::size_t p) {
  constexpr std::size_t kAhead = 8;
#if defined(__GNUC__) || defined(__clang__)
  if (p + kAhead < standings.participants.size())
    __builtin_prefetch(standings.participants[p + kAhead].name.data());
#else
  (void)standings;
  (void)p;
#endif
}

// Copies into a buffer sized for what is put: a literal with its size known
// at compile time, or a short text.
template <std::size_t N>
char* Put(char* out, const char (&literal)[N]) {
  std::memcpy(out, literal, N - 1);
  return out + N - 1;
}

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

std::string ColumnLabel(std::size_t column) {
  std::string label;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
    label.insert(label.begin(), static_cast<char>('A' + (n - 1) % 26));
  return label;
}

// --- Codeforces Gym ghosts -------------------------------------------------------------

ExchangeRefusal WriteGymGhosts(const Standings& standings, const ContestInfo& contest,
                               std::string& out, FindingSink& findings) {
  if (const auto refusal = CommonRefusal(standings, contest)) return *refusal;
  std::vector<Finding> changed;
  const std::vector<std::string> labels = Labels(standings);

  std::string text;
  text.reserve(256 + 64 * standings.participants.size() + 32 * standings.submissions.size());
  text += "@contest \"";
  {
    GymText title(text, false);
    title.PutUtf8(contest.title);
    if (title.changes().Any())
      changed.push_back(
          TextChanged(Fill(kGymTitle, {title.shown(), ChangesClause(title.changes())})));
  }
  text += "\"\n@contlen ";
  AppendNumber(text, contest.lengthMinutes);
  text += "\n@problems ";
  AppendNumber(text, static_cast<std::int64_t>(standings.columns.size()));
  text += "\n@teams ";
  AppendNumber(text, static_cast<std::int64_t>(standings.participants.size()));
  text += "\n@submissions ";
  AppendNumber(text, static_cast<std::int64_t>(standings.submissions.size()));
  text += '\n';

  for (std::size_t c = 0; c < standings.columns.size(); ++c) {
    text += "@p ";
    text += labels[c];
    text += ',';
    GymText name(text, true);
    name.PutCp1251(TaskName(standings.columns[c]));
    if (name.changes().Any()) {
      changed.push_back(TextChanged(Fill(kGymTask, {std::to_string(standings.columns[c].task),
                                                    name.shown(), ChangesClause(name.changes())})));
    }
    text += ",20,0\n";
  }

  // Each participant's first phantom line, for the finding of a changed name,
  // found once a name has changed.
  std::vector<std::size_t> firstLine;
  const auto firstLineOf = [&](std::size_t participant) {
    if (firstLine.empty()) {
      firstLine.assign(standings.participants.size(), 0);
      std::vector<bool> seen(standings.participants.size(), false);
      for (const Submission& submission : standings.submissions) {
        if (seen[submission.participant]) continue;
        seen[submission.participant] = true;
        firstLine[submission.participant] = submission.line;
      }
    }
    return firstLine[participant];
  };
  for (std::size_t p = 0; p < standings.participants.size(); ++p) {
    ReadNameAhead(standings, p);
    text += "@t ";
    AppendNumber(text, static_cast<std::int64_t>(p + 1));
    text += ",0,1,\"";
    // Nearly every name stands as it is: its bytes go straight through the
    // code page's table, with nothing to report.
    if (GymTakesAsItStands(standings.participants[p].name)) {
      text_out::AppendCp1251(text, standings.participants[p].name, text_out::Escape::kNone);
      text += "\"\n";
      continue;
    }
    GymText name(text, false);
    name.PutCp1251(standings.participants[p].name);
    if (name.changes().Any()) {
      Finding finding = TextChanged(Fill(kGymName, {name.shown(), ChangesClause(name.changes())}));
      finding.notes.emplace_back(Cp1251(kNameLine), 0, firstLineOf(p));
      changed.push_back(std::move(finding));
    }
    text += "\"\n";
  }

  for (const Submission& submission : standings.submissions) {
    text += "@s ";
    AppendNumber(text, std::int64_t{submission.participant} + 1);
    text += ',';
    text += labels[submission.column];
    text += ',';
    AppendNumber(text, submission.attempt);
    text += ',';
    AppendNumber(text, submission.time);
    text += submission.ok ? ",OK\n" : ",RJ\n";
  }

  out = std::move(text);
  for (Finding& finding : changed) findings.Add(std::move(finding));
  ReportAfterEnd(standings, contest, findings);
  return ExchangeRefusal::kNone;
}

// --- the ICPC event feed ---------------------------------------------------------------

ExchangeRefusal WriteEventFeed(const Standings& standings, const ContestInfo& contest,
                               std::string& out, FindingSink& findings) {
  if (const auto refusal = CommonRefusal(standings, contest)) return *refusal;
  if (!IsCalendarDate(contest.year, contest.month, contest.day) ||
      contest.utcOffsetMinutes < -kMaxOffsetMinutes || contest.utcOffsetMinutes > kMaxOffsetMinutes)
    return ExchangeRefusal::kTimeOutOfRange;

  // Every time written lies between the start and the last state change.
  const std::optional<std::int64_t> length = LengthSeconds(contest);
  std::int64_t last = 0;
  for (const Submission& submission : standings.submissions) last = std::max(last, submission.time);
  IsoTimes iso(contest);
  const auto inRange = [&](std::int64_t seconds) {
    const CivilDate date = CivilFromDays(iso.DayOf(seconds));
    return date.year >= kFirstYear && date.year <= kLastYear;
  };
  // Far below the overflow of a day count: the last year the feed holds.
  constexpr std::int64_t kFarSeconds = (kLastYear - 1970 + 1) * 366 * kSecondsPerDay;
  if (!length || *length > kFarSeconds || contest.startSeconds < -kFarSeconds ||
      contest.startSeconds > kFarSeconds || !inRange(0))
    return ExchangeRefusal::kTimeOutOfRange;
  const std::int64_t end = *length;
  const std::int64_t settled = std::max(end, last);
  if (!inRange(settled + 2)) return ExchangeRefusal::kTimeOutOfRange;

  const std::vector<std::string> labels = Labels(standings);
  std::string text;
  text.reserve(1024 + 128 * (standings.columns.size() + standings.participants.size()) +
               480 * standings.submissions.size());

  text += R"({"type":"contest","id":null,"data":{"id":"contest-)";
  AppendNumber(text, contest.year);
  text += '-';
  AppendTwoDigits(text, contest.month);
  text += '-';
  AppendTwoDigits(text, contest.day);
  text += R"(","name":)";
  const bool invalidTitle = AppendJsonUtf8(text, contest.title);
  text += R"(,"duration":")";
  AppendRelTime(text, end);
  text += R"(","scoreboard_type":"pass-fail","penalty_time":20,"start_time":")";
  iso.Append(text, 0);
  text += "\"}}\n";

  text +=
      R"({"type":"judgement-types","id":"AC","data":{"id":"AC","name":"Accepted","penalty":false,"solved":true}})"
      "\n"
      R"({"type":"judgement-types","id":"RE","data":{"id":"RE","name":"Rejected","penalty":true,"solved":false}})"
      "\n"
      R"({"type":"languages","id":"unknown","data":{"id":"unknown","name":"Unknown","entry_point_required":false,"extensions":[]}})"
      "\n";

  for (std::size_t c = 0; c < standings.columns.size(); ++c) {
    text += R"({"type":"problems","id":")";
    text += labels[c];
    text += R"(","data":{"id":")";
    text += labels[c];
    text += R"(","label":")";
    text += labels[c];
    text += R"(","name":)";
    AppendJsonCp1251(text, TaskName(standings.columns[c]));
    text += R"(,"ordinal":)";
    AppendNumber(text, static_cast<std::int64_t>(c + 1));
    text += ",\"test_data_count\":0}}\n";
  }

  std::vector<std::string> teamIds;
  teamIds.reserve(standings.participants.size());
  for (std::size_t p = 0; p < standings.participants.size(); ++p) {
    ReadNameAhead(standings, p);
    std::string id;
    AppendNumber(id, static_cast<std::int64_t>(p + 1));
    text += R"({"type":"teams","id":")";
    text += id;
    text += R"(","data":{"id":")";
    text += id;
    text += R"(","label":")";
    text += id;
    text += R"(","name":)";
    AppendJsonCp1251(text, standings.participants[p].name);
    text += "}}\n";
    teamIds.push_back(std::move(id));
  }

  // A million submissions make some 450 MB: each pair of lines is put
  // together in a buffer of its own with fixed-size copies and appended
  // once, and the times' texts are kept while the second stays the same.
  // The pair holds about 300 fixed characters, five ids of at most 20
  // digits, a team id as long, a label of at most two letters, and three
  // times of 29 characters (the years are 1000 to 2999) and three contest
  // times of at most 17 (below a million hours, within those years):
  // under 600 bytes.
  static_assert(kTaskCapacity <= 26 + 26 * 26, "labels of at most two letters");
  std::string time, contestTime;
  std::int64_t timeOf = -1;
  char line[1024];
  for (std::size_t k = 0; k < standings.submissions.size(); ++k) {
    const Submission& submission = standings.submissions[k];
    if (submission.time != timeOf) {
      timeOf = submission.time;
      time.clear();
      iso.Append(time, submission.time);
      contestTime.clear();
      AppendRelTime(contestTime, submission.time);
    }
    char id[24];
    const auto idEnd = std::to_chars(id, id + sizeof id, k + 1).ptr;
    const std::string_view number(id, static_cast<std::size_t>(idEnd - id));

    char* p = line;
    p = Put(p, R"({"type":"submissions","id":")");
    p = Put(p, number);
    p = Put(p, R"(","data":{"id":")");
    p = Put(p, number);
    p = Put(p, R"(","language_id":"unknown","problem_id":")");
    p = Put(p, labels[submission.column]);
    p = Put(p, R"(","team_id":")");
    p = Put(p, teamIds[submission.participant]);
    p = Put(p, R"(","time":")");
    p = Put(p, time);
    p = Put(p, R"(","contest_time":")");
    p = Put(p, contestTime);
    p = Put(p, "\",\"files\":[]}}\n");

    p = Put(p, R"({"type":"judgements","id":")");
    p = Put(p, number);
    p = Put(p, R"(","data":{"id":")");
    p = Put(p, number);
    p = Put(p, R"(","submission_id":")");
    p = Put(p, number);
    p = submission.ok ? Put(p, R"(","judgement_type_id":"AC","start_time":")")
                      : Put(p, R"(","judgement_type_id":"RE","start_time":")");
    p = Put(p, time);
    p = Put(p, R"(","start_contest_time":")");
    p = Put(p, contestTime);
    p = Put(p, R"(","end_time":")");
    p = Put(p, time);
    p = Put(p, R"(","end_contest_time":")");
    p = Put(p, contestTime);
    p = Put(p, "\"}}\n");
    text.append(line, static_cast<std::size_t>(p - line));
  }

  // The state's changes come in its order, each strictly after the one
  // before: the end, then finalizing once every submission is in.
  text += R"({"type":"state","id":null,"data":{"started":")";
  iso.Append(text, 0);
  text += R"(","ended":")";
  iso.Append(text, end);
  text += R"(","finalized":")";
  iso.Append(text, settled + 1);
  text += R"(","end_of_updates":")";
  iso.Append(text, settled + 2);
  text += "\"}}\n";

  out = std::move(text);
  if (invalidTitle) {
    GymChanges changes;
    changes.invalid = true;
    findings.Add(
        TextChanged(Fill(kFeedTitle, {Cp1251OfUtf8(contest.title), ChangesClause(changes)})));
  }
  ReportAfterEnd(standings, contest, findings);
  return ExchangeRefusal::kNone;
}

}  // namespace wraithen
