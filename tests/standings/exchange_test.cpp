// The exchange formats' writers on fixtures whose files are worked out by
// hand: the Gym ghosts and the ICPC event feed byte for byte, what each
// format cannot hold as it stands (the findings), the times of the feed
// across midnight and time zones, and the refusals.
#include "standings/exchange.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "generation/explanations.h"
#include "generation/russian_text.h"
#include "generation/task_list.h"
#include "tests/standings/exchange_reader.h"

namespace wraithen {
namespace {

// Copies a UTF-8 literal's code units unchanged into a std::string, so that u8 literals can be
// compared with the writers' output and passed as ContestInfo titles.
std::string Utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

// Phantom lines (Windows-1251) with their standings, which view the text.
struct Table {
  std::string text;
  // The tests check that reading.unread is empty before they trust the standings, because a line
  // the reader rejects would silently drop a submission from every expected file.
  PhantomReading reading;
  Standings standings;
};

// Ends each line with CRLF, reads the text as the given competition type and builds standings with
// IndividualCount::kBest. A null task list means columns are made by task number alone, one per
// number up to the largest; an empty vector gives empty text and empty standings.
Table Build(const std::vector<std::string>& lines, CompetitionType type = ctTeam,
            const TaskList* tasks = nullptr) {
  Table table;
  // The last line gets its terminator as well, so every line is complete, as in the random
  // round-trip text.
  for (const auto& line : lines) table.text += line + "\r\n";
  table.reading = ReadPhantoms(table.text, type);
  table.standings = BuildStandings(table.reading.phantoms, {type, IndividualCount::kBest, tasks});
  return table;
}

// The worked example: a name with a quote, a comma and Cyrillic letters, two
// first submissions at one second (the later line is the earlier one), a Bad
// after an Ok, and a submission five seconds after the hour's end.
const std::vector<std::string>& WorkedLines() {
  static const std::vector<std::string> lines = {
      "00:20:00,Gamma,---,---,2,Ok,100",
      "00:20:00,Beta,---,---,2,Bad,0",
      Cp1251(u8"00:10:00,Команда \"Альфа\", МГУ,---,---,1,Bad,0"),
      Cp1251(u8"00:20:00,Команда \"Альфа\", МГУ,---,---,1,Ok,100"),
      Cp1251(u8"00:30:00,Команда \"Альфа\", МГУ,---,---,1,Bad,0"),
      "01:00:05,Beta,---,---,1,Ok,100",
  };
  return lines;
}

// The double quotes matter: the Gym must turn them into apostrophes, while the feed escapes them
// in JSON.
const std::string kTitle = Utf8(u8"Кубок \"Осень\"");

// Defaults are 17 December 2026, 09:00 local time (startSeconds counts from local midnight), UTC+3
// and a 60-minute length. Against these, the worked example's 01:00:05 line is five seconds late
// and its feed times read 09:xx+03:00.
ContestInfo Contest(std::string_view title = kTitle) {
  ContestInfo contest;
  contest.title = title;
  contest.year = 2026;
  contest.month = 12;
  contest.day = 17;
  contest.startSeconds = 9 * 3600;
  contest.utcOffsetMinutes = 180;
  contest.lengthMinutes = 60;
  return contest;
}

// The writers end each line with a lone LF, unlike the CRLF phantom input, and the last line is
// terminated too.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// --- Codeforces Gym ghosts -----------------------------------------------------

TEST(GymGhosts, WorkedExampleByteForByte) {
  // In the expected Gym file each problem gets penalty 20, and each "@s" line is team, column,
  // attempt, seconds and verdict. Attempts count per team and problem, so Alpha's Bad after its Ok
  // is still written as attempt 3. The late submission at 3605 seconds is written as well.
  const Table table = Build(WorkedLines());
  ASSERT_TRUE(table.reading.unread.empty());
  // Starting with text shows that the writer replaces the output rather than appending to it.
  std::string out = "old contents";
  FindingList findings;
  ASSERT_EQ(WriteGymGhosts(table.standings, Contest(), out, findings), ExchangeRefusal::kNone);
  EXPECT_EQ(out, Joined({
                     Utf8(u8"@contest \"Кубок 'Осень'\""),
                     "@contlen 60",
                     "@problems 2",
                     "@teams 3",
                     "@submissions 6",
                     "@p A,1,20,0",
                     "@p B,2,20,0",
                     Utf8(u8"@t 1,0,1,\"Команда 'Альфа', МГУ\""),
                     "@t 2,0,1,\"Beta\"",
                     "@t 3,0,1,\"Gamma\"",
                     "@s 1,A,1,600,RJ",
                     "@s 1,A,2,1200,OK",
                     "@s 2,B,1,1200,RJ",
                     "@s 3,B,1,1200,OK",
                     "@s 1,A,3,1800,RJ",
                     "@s 2,A,1,3605,OK",
                 }));
}

TEST(GymGhosts, SaysWhatChangedAndWhatIsLate) {
  const Table table = Build(WorkedLines());
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteGymGhosts(table.standings, Contest(), out, findings), ExchangeRefusal::kNone);
  // Only three findings: the title, Alpha's name and Beta's late Ok. Beta's and Gamma's names need
  // no change and produce none.
  ASSERT_EQ(findings.findings.size(), 3u);

  const Finding& title = findings.findings[0];
  EXPECT_EQ(title.kind, FindingKind::kTextChangedForFormat);
  EXPECT_EQ(title.severity(), Severity::kWarning);
  // The title comes from ContestInfo rather than from a phantom line, so its finding carries no
  // line.
  EXPECT_FALSE(title.line.has_value());
  EXPECT_EQ(title.message,
            Cp1251(u8"Название соревнования записано для Codeforces Gym как «Кубок 'Осень'»: "
                   u8"кавычки «\"» заменены на «'»."));

  const Finding& name = findings.findings[1];
  EXPECT_EQ(name.kind, FindingKind::kTextChangedForFormat);
  EXPECT_EQ(name.message,
            Cp1251(u8"Имя участника записано для Codeforces Gym как «Команда 'Альфа', МГУ»: "
                   u8"кавычки «\"» заменены на «'»."));
  // A changed name is reported once, with a note pointing at the line where it first appears, even
  // though Alpha has three lines.
  ASSERT_EQ(name.notes.size(), 1u);
  EXPECT_EQ(name.notes[0].line, 2u);  // the name's first phantom line

  const Finding& late = findings.findings[2];
  EXPECT_EQ(late.kind, FindingKind::kAfterContestEnd);
  EXPECT_EQ(late.severity(), Severity::kWarning);
  // Finding lines count from zero, so 5 is the sixth worked line, "01:00:05,Beta".
  EXPECT_EQ(late.line, 5u);
  EXPECT_EQ(late.column, 1u);
  EXPECT_EQ(late.message,
            Cp1251(u8"Посылка сделана в 01:00:05, позже конца соревнования (длительность 1:00); "
                   u8"в файл она записана."));
}

// The list names tasks 1 and 2. Task 1 has no submission but still gets column A, and task 28
// takes C. The "@p" name field is unquoted, so a comma there becomes ';', while commas inside
// quoted titles stay.
TEST(GymGhosts, TaskNamesFromTheListAndColumnsPastZ) {
  TaskList tasks;
  const std::string sum = Cp1251(u8"Сумма");
  const std::string graph = Cp1251(u8"Граф, \"большой\"");
  // BuildTaskList returns an error only on failure, so an empty optional means the list was built.
  ASSERT_FALSE(BuildTaskList(tasks, {sum, graph}).has_value());
  // Task 28 is beyond the list: its column comes after the list's, by number.
  const Table listed =
      Build({"00:01:00,A,---,---,28,Ok,", "00:02:00,A,---,---,2,Bad,"}, ctTeam, &tasks);
  std::string out;
  FindingList findings;
  // Submissions are written in time order, not line order, so task 28's 60-second Ok comes before
  // task 2's Bad.
  ASSERT_EQ(WriteGymGhosts(listed.standings, Contest("T"), out, findings), ExchangeRefusal::kNone);
  EXPECT_EQ(out, Joined({
                     "@contest \"T\"",
                     "@contlen 60",
                     "@problems 3",
                     "@teams 1",
                     "@submissions 2",
                     Utf8(u8"@p A,Сумма,20,0"),
                     Utf8(u8"@p B,Граф; 'большой',20,0"),
                     "@p C,28,20,0",
                     "@t 1,0,1,\"A\"",
                     "@s 1,C,1,60,OK",
                     "@s 1,B,1,120,RJ",
                 }));
  // Only task 2's name changed ("Сумма" needs nothing), and its message joins both kinds of change
  // with "; ".
  ASSERT_EQ(findings.findings.size(), 1u);
  EXPECT_EQ(findings.findings[0].message,
            Cp1251(u8"Название задачи 2 записано для Codeforces Gym как «Граф; 'большой'»: "
                   u8"кавычки «\"» заменены на «'»; запятые заменены на «;»."));

  // Without a list every number up to the largest is a column: 27 is AA.
  const Table bare = Build({"00:01:00,A,---,---,28,Ok,", "00:02:00,A,---,---,27,Bad,"});
  // The same out and findings are reused; out is replaced as shown above, and this part checks
  // only out.
  ASSERT_EQ(WriteGymGhosts(bare.standings, Contest("T"), out, findings), ExchangeRefusal::kNone);
  EXPECT_NE(out.find("@problems 28\n"), std::string::npos);
  // Tasks 1..28 map to columns 0..27, so 26 is Z, 27 is AA and 28 is AB. The labels are bijective
  // base 26, with no zero digit.
  EXPECT_NE(out.find("@p Z,26,20,0\n@p AA,27,20,0\n@p AB,28,20,0\n@t "), std::string::npos);
  EXPECT_NE(out.find("@s 1,AB,1,60,OK\n@s 1,AA,1,120,RJ\n"), std::string::npos);
}

// An empty changes means that no finding is expected. Otherwise the single finding's message must
// contain that phrase, converted to Windows-1251 as messages are.
struct TitleCase {
  const char* label;
  std::string title;
  std::string written;
  std::u8string_view changes;
};

// gtest prints a parameter with this, so failures show the label instead of the raw title bytes.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.label; }

class GymTitles : public testing::TestWithParam<TitleCase> {};

// The format has no escapes: what cannot stand inside the quotes becomes a
// character that can, and the finding names the kind of change.
TEST_P(GymTitles, WrittenWithoutEscapes) {
  const TitleCase& c = GetParam();
  const Table table = Build({"00:01:00,A,---,---,1,Ok,"});
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteGymGhosts(table.standings, Contest(c.title), out, findings),
            ExchangeRefusal::kNone);
  // Only the "@contest" line is compared; the rest of the file does not depend on the title.
  EXPECT_EQ(out.substr(0, out.find('\n')), "@contest \"" + c.written + "\"");
  if (c.changes.empty()) {
    EXPECT_TRUE(findings.findings.empty());
  } else {
    ASSERT_EQ(findings.findings.size(), 1u);
    const std::string& message = findings.findings[0].message;
    EXPECT_NE(message.find(Cp1251(c.changes)), std::string::npos) << message;
  }
}

// A CRLF pair gives one blank, but a lone LF and a lone CR give one blank each. U+2028, U+2029 and
// U+0085 are line breaks too. A tab, \x01 and DEL each give a blank. "\xff" and the truncated
// "\xe2\x82" give one U+FFFD each, and backslashes and commas stay as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, GymTitles,
    testing::Values(TitleCase{"plain", "Spring, 2026 \\ final", "Spring, 2026 \\ final", u8""},
                    TitleCase{"crlf_is_one_blank", "Spring\r\nFinal", "Spring Final",
                              u8"переводы строки заменены пробелами"},
                    TitleCase{"lf_and_cr", "a\nb\rc", "a b c",
                              u8"переводы строки заменены пробелами"},
                    TitleCase{"unicode_line_separators", Utf8(u8"a\u2028b\u2029c\u0085d"),
                              "a b c d", u8"переводы строки заменены пробелами"},
                    TitleCase{"tab_and_controls",
                              "a\tb\x01"
                              "c\x7f",
                              "a b c ", u8"управляющие знаки заменены пробелами"},
                    TitleCase{"invalid_utf8", "a\xff\xe2\x82z", Utf8(u8"a\uFFFD\uFFFDz"),
                              u8"байты, которые не читаются как UTF-8, заменены знаком U+FFFD"},
                    TitleCase{"commas_stay_in_quotes", "a,b", "a,b", u8""}),
    [](const auto& param) { return std::string(param.param.label); });

// The name becomes "A B " with its trailing blank kept, and both replacements produce one finding
// for the name.
TEST(GymGhosts, ControlCharactersInANameBecomeBlanks) {
  // A tab and the code page's one unassigned byte, 0x98 (U+0098, a control).
  const Table table = Build({"00:01:00,A\tB\x98,---,---,1,Ok,"});
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteGymGhosts(table.standings, Contest("T"), out, findings), ExchangeRefusal::kNone);
  EXPECT_NE(out.find("@t 1,0,1,\"A B \"\n"), std::string::npos);
  ASSERT_EQ(findings.findings.size(), 1u);
  EXPECT_NE(findings.findings[0].message.find(Cp1251(u8"управляющие знаки заменены пробелами")),
            std::string::npos);
}

// With no phantoms, only the five header lines are written, with zero counts and no "@p", "@t" or
// "@s" lines.
TEST(GymGhosts, EmptyStandings) {
  const Table table = Build({});
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteGymGhosts(table.standings, Contest("T"), out, findings), ExchangeRefusal::kNone);
  EXPECT_EQ(out, "@contest \"T\"\n@contlen 60\n@problems 0\n@teams 0\n@submissions 0\n");
  EXPECT_TRUE(findings.findings.empty());
}

// --- the ICPC event feed -----------------------------------------------------------

TEST(EventFeed, WorkedExampleByteForByte) {
  // The feed has one JSON event per line: the contest, two judgement types, one language,
  // problems, teams, then a submission and judgement pair for each submission, and finally the
  // state.
  const Table table = Build(WorkedLines());
  std::string out = "old contents";
  FindingList findings;
  ASSERT_EQ(WriteEventFeed(table.standings, Contest(), out, findings), ExchangeRefusal::kNone);
  // Builds the two lines for one submission. The judgement shares the submission's id and starts
  // and ends at the submission's own moment, with both absolute and contest-relative times. An
  // absolute time is the contest date, the clock, ".000" and "+03:00".
  const auto submission = [](int id, const char* problem, int team, const char* clock,
                             const char* contestTime, const char* verdict) {
    const std::string n = std::to_string(id);
    const std::string time = std::string("2026-12-17T") + clock + ".000+03:00";
    return std::string(R"({"type":"submissions","id":")") + n + R"(","data":{"id":")" + n +
           R"(","language_id":"unknown","problem_id":")" + problem + R"(","team_id":")" +
           std::to_string(team) + R"(","time":")" + time + R"(","contest_time":")" + contestTime +
           R"(","files":[]}})"
           "\n"
           R"({"type":"judgements","id":")" +
           n + R"(","data":{"id":")" + n + R"(","submission_id":")" + n +
           R"(","judgement_type_id":")" + verdict + R"(","start_time":")" + time +
           R"(","start_contest_time":")" + contestTime + R"(","end_time":")" + time +
           R"(","end_contest_time":")" + contestTime +
           R"("}})"
           "\n";
  };
  // The contest id is built from the date, and the duration comes from the length, 60 minutes, as
  // "1:00:00.000". Names keep their quotes as JSON escapes and Cyrillic as raw UTF-8.
  const std::string expected =
      Utf8(
          u8R"({"type":"contest","id":null,"data":{"id":"contest-2026-12-17","name":"Кубок \"Осень\"","duration":"1:00:00.000","scoreboard_type":"pass-fail","penalty_time":20,"start_time":"2026-12-17T09:00:00.000+03:00"}})"
          u8"\n"
          u8R"({"type":"judgement-types","id":"AC","data":{"id":"AC","name":"Accepted","penalty":false,"solved":true}})"
          u8"\n"
          u8R"({"type":"judgement-types","id":"RE","data":{"id":"RE","name":"Rejected","penalty":true,"solved":false}})"
          u8"\n"
          u8R"({"type":"languages","id":"unknown","data":{"id":"unknown","name":"Unknown","entry_point_required":false,"extensions":[]}})"
          u8"\n"
          u8R"({"type":"problems","id":"A","data":{"id":"A","label":"A","name":"1","ordinal":1,"test_data_count":0}})"
          u8"\n"
          u8R"({"type":"problems","id":"B","data":{"id":"B","label":"B","name":"2","ordinal":2,"test_data_count":0}})"
          u8"\n"
          u8R"({"type":"teams","id":"1","data":{"id":"1","label":"1","name":"Команда \"Альфа\", МГУ"}})"
          u8"\n"
          u8R"({"type":"teams","id":"2","data":{"id":"2","label":"2","name":"Beta"}})"
          u8"\n"
          u8R"({"type":"teams","id":"3","data":{"id":"3","label":"3","name":"Gamma"}})"
          u8"\n") +
      submission(1, "A", 1, "09:10:00", "0:10:00.000", "RE") +
      submission(2, "A", 1, "09:20:00", "0:20:00.000", "AC") +
      submission(3, "B", 2, "09:20:00", "0:20:00.000", "RE") +
      submission(4, "B", 3, "09:20:00", "0:20:00.000", "AC") +
      submission(5, "A", 1, "09:30:00", "0:30:00.000", "RE") +
      submission(6, "A", 2, "10:00:05", "1:00:05.000", "AC") +
      // Finalized a second after the last submission, the updates end a
      // second later.
      R"({"type":"state","id":null,"data":{"started":"2026-12-17T09:00:00.000+03:00","ended":"2026-12-17T10:00:00.000+03:00","finalized":"2026-12-17T10:00:06.000+03:00","end_of_updates":"2026-12-17T10:00:07.000+03:00"}})"
      "\n";
  EXPECT_EQ(out, expected);

  // Names need no change in JSON: the one finding is the late submission.
  ASSERT_EQ(findings.findings.size(), 1u);
  EXPECT_EQ(findings.findings[0].kind, FindingKind::kAfterContestEnd);
  // The same zero-based index as in the Gym findings, so both formats point at the same phantom
  // line.
  EXPECT_EQ(findings.findings[0].line, 5u);
}

// JSON can hold the comma and the quotes, so the list's name is written unchanged and, unlike in
// the Gym, nothing is reported.
TEST(EventFeed, TaskNamesFromTheList) {
  TaskList tasks;
  ASSERT_FALSE(BuildTaskList(tasks, {Cp1251(u8"Граф, \"большой\"")}).has_value());
  const Table table = Build({"00:01:00,A,---,---,1,Ok,"}, ctTeam, &tasks);
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteEventFeed(table.standings, Contest("T"), out, findings), ExchangeRefusal::kNone);
  EXPECT_NE(out.find(Utf8(u8R"("label":"A","name":"Граф, \"большой\"","ordinal":1)")),
            std::string::npos);
  EXPECT_TRUE(findings.findings.empty());
}

// One title together with the exact JSON string the feed must write for it.
struct EscapeCase {
  const char* label;
  std::string title;  // UTF-8
  std::string json;   // the name as the feed writes it
  bool finding;       // invalid UTF-8, written as U+FFFD
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.label; }

class FeedEscapes : public testing::TestWithParam<EscapeCase> {};

// The title is found just before "duration", and the strict reader must accept the file. A title
// written without change must decode back to exactly the input; one with U+FFFD replacements
// cannot, so that comparison is skipped.
TEST_P(FeedEscapes, TitleAsAJsonString) {
  const EscapeCase& c = GetParam();
  const Table table = Build({"00:01:00,A,---,---,1,Ok,"});
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteEventFeed(table.standings, Contest(c.title), out, findings),
            ExchangeRefusal::kNone);
  EXPECT_NE(out.find("\"name\":" + c.json + ",\"duration\""), std::string::npos) << out;
  EXPECT_EQ(findings.findings.size(), c.finding ? 1u : 0u);
  // Whatever the title, the line reads back as the title's text.
  std::string error;
  const auto feed = exchange_test::ReadFeed(out, error);
  ASSERT_TRUE(feed.has_value()) << error;
  if (!c.finding) {
    EXPECT_EQ(feed->name, c.title);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedEscapes,
    testing::Values(
        EscapeCase{"quote_and_backslash", "a\"b\\c", R"("a\"b\\c")", false},
        EscapeCase{"line_breaks_and_tab", "\b\f\n\r\t", R"("\u0008\u000c\u000a\u000d\u0009")",
                   false},
        EscapeCase{"other_controls", "\x01\x1f\x7f", R"("\u0001\u001f\u007f")", false},
        EscapeCase{"line_separators", Utf8(u8"a\u2028b\u2029c"), R"("a\u2028b\u2029c")", false},
        EscapeCase{"cyrillic_and_slash", Utf8(u8"Осень/2026"), Utf8(u8"\"Осень/2026\""), false},
        EscapeCase{"invalid_utf8", "a\xc0\xafz", Utf8(u8"\"a\uFFFD\uFFFDz\""), true}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(EventFeed, NamesEscapedFromWindows1251) {
  // A quote, a backslash, a tab and byte 0x98 (U+0098) in a phantom name.
  const Table table = Build({"00:01:00,\"A\\\tB\x98,---,---,1,Ok,"});
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteEventFeed(table.standings, Contest("T"), out, findings), ExchangeRefusal::kNone);
  EXPECT_NE(out.find(R"("name":"\"A\\\u0009B\u0098"}})"), std::string::npos) << out;
}

// One start date, clock and offset, with a submission time and the exact start_time and time
// strings expected in the feed.
struct ClockCase {
  const char* label;
  int year, month, day;
  std::int64_t startSeconds;
  int offsetMinutes;
  std::int64_t submission;  // seconds after the start
  const char* start;        // the contest's start_time
  const char* time;         // the submission's time
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.label; }

class FeedTimes : public testing::TestWithParam<ClockCase> {};

TEST_P(FeedTimes, LocalTimesWithTheirOffset) {
  const ClockCase& c = GetParam();
  // The submission's seconds are written as the phantom line's clock field, so each case goes
  // through the reader as well.
  const std::string line = ClockText(c.submission) + ",A,---,---,1,Ok,";
  const Table table = Build({line});
  ASSERT_TRUE(table.reading.unread.empty()) << line;
  ContestInfo contest = Contest("T");
  contest.year = c.year;
  contest.month = c.month;
  contest.day = c.day;
  contest.startSeconds = c.startSeconds;
  contest.utcOffsetMinutes = c.offsetMinutes;
  // 100000 minutes is longer than the largest case, 100 hours, so no submission is late.
  contest.lengthMinutes = 100000;
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteEventFeed(table.standings, contest, out, findings), ExchangeRefusal::kNone);
  EXPECT_NE(out.find(std::string("\"start_time\":\"") + c.start + "\"}}"), std::string::npos)
      << out;
  EXPECT_NE(out.find(std::string("\"time\":\"") + c.time + "\""), std::string::npos) << out;
  // The srk JSON's startAt names the same moment, without the milliseconds.
  std::string startAt = c.start;
  // Removes the first ".000", the milliseconds, turning "…T09:00:00.000+03:00" into
  // "…T09:00:00+03:00".
  startAt.erase(startAt.find(".000"), 4);
  EXPECT_EQ(StartAt(contest), startAt);
  std::string error;
  EXPECT_TRUE(exchange_test::ReadFeed(out, error).has_value()) << error;
}

// Each case traces through the dates. 09:00 plus 3725 seconds is 10:02:05. 23:30 on 31 December
// plus an hour is 00:30 in 2027. 24:01 on 28 February 2024 is 00:01 on the 29th, a leap year.
// +05:45 is 345 minutes. 09:00 on 27 February 2026 plus 100 hours is four days and four hours
// later, 13:00 on 3 March.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedTimes,
    testing::Values(ClockCase{"moscow", 2026, 12, 17, 9 * 3600, 180, 3725,
                              "2026-12-17T09:00:00.000+03:00", "2026-12-17T10:02:05.000+03:00"},
                    ClockCase{"across_midnight", 2026, 12, 31, 23 * 3600 + 1800, 0, 3600,
                              "2026-12-31T23:30:00.000+00:00", "2027-01-01T00:30:00.000+00:00"},
                    // A start typed past midnight moves to the next day.
                    ClockCase{"start_past_midnight", 2024, 2, 28, 24 * 3600 + 60, -300, 0,
                              "2024-02-29T00:01:00.000-05:00", "2024-02-29T00:01:00.000-05:00"},
                    ClockCase{"half_hour_offset", 2025, 3, 1, 0, 5 * 60 + 45, 59,
                              "2025-03-01T00:00:00.000+05:45", "2025-03-01T00:00:59.000+05:45"},
                    // A time typed nine hours late: days later, with all the hours.
                    ClockCase{"hours_past_a_day", 2026, 2, 27, 9 * 3600, 180, 100 * 3600,
                              "2026-02-27T09:00:00.000+03:00", "2026-03-03T13:00:00.000+03:00"}),
    [](const auto& param) { return std::string(param.param.label); });

// Relative times keep all their hours ("123:04:05.000") instead of rolling into days, and 300
// minutes is written as "5:00:00.000". At 123 hours the submission is past the end, so it gives
// one late finding.
TEST(EventFeed, RelativeTimesWithAllTheHours) {
  const Table table = Build({"123:04:05,A,---,---,1,Ok,"});
  ContestInfo contest = Contest("T");
  contest.lengthMinutes = 300;
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteEventFeed(table.standings, contest, out, findings), ExchangeRefusal::kNone);
  EXPECT_NE(out.find(R"("duration":"5:00:00.000")"), std::string::npos);
  EXPECT_NE(out.find(R"("contest_time":"123:04:05.000")"), std::string::npos);
  ASSERT_EQ(findings.findings.size(), 1u);
  EXPECT_EQ(findings.findings[0].kind, FindingKind::kAfterContestEnd);
}

// --- both ------------------------------------------------------------------------------

using Writer = ExchangeRefusal (*)(const Standings&, const ContestInfo&, std::string&,
                                   FindingSink&);

// A writer, a competition type and a contest, with the refusal that writer must return for them.
struct RefusalCase {
  const char* label;
  Writer writer;
  CompetitionType type;
  ContestInfo contest;
  ExchangeRefusal refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class Refusals : public testing::TestWithParam<RefusalCase> {};

// A refusal writes nothing and finds nothing.
TEST_P(Refusals, LeaveTheOutputAsItWas) {
  const RefusalCase& c = GetParam();
  // The team line at 100 hours drives the date-range cases. The individual line has a different
  // shape, with no clock.
  const Table table = c.type == ctTeam ? Build({"100:00:00,A,---,---,1,Bad,"})
                                       : Build({"A,---,---,1,100"}, ctIndividual);
  std::string out = "kept";
  FindingList findings;
  EXPECT_EQ(c.writer(table.standings, c.contest, out, findings), c.refusal);
  EXPECT_EQ(out, "kept");
  EXPECT_TRUE(findings.findings.empty());
}

// Takes a captureless lambda converted to a plain function pointer and applies it to the default
// "T" contest.
ContestInfo With(void (*change)(ContestInfo&)) {
  ContestInfo contest = Contest("T");
  change(contest);
  return contest;
}

// Both writers refuse individual competitions and lengths of zero or less. Only the feed checks
// dates. 29 February 2026 does not exist, and an offset over 18 hours, year 999 and year 3000 are
// refused. 09:00 on 28 December 2999 plus 100 hours is 13:00 on 1 January 3000, and an end 2^40
// minutes after the start passes 2999 as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(
        RefusalCase{"gym_individual", &WriteGymGhosts, ctIndividual, Contest("T"),
                    ExchangeRefusal::kIndividualCompetition},
        RefusalCase{"feed_individual", &WriteEventFeed, ctIndividual, Contest("T"),
                    ExchangeRefusal::kIndividualCompetition},
        RefusalCase{"gym_no_length", &WriteGymGhosts, ctTeam,
                    With([](ContestInfo& c) { c.lengthMinutes = 0; }), ExchangeRefusal::kLength},
        RefusalCase{"feed_negative_length", &WriteEventFeed, ctTeam,
                    With([](ContestInfo& c) { c.lengthMinutes = -5; }), ExchangeRefusal::kLength},
        RefusalCase{"feed_no_such_date", &WriteEventFeed, ctTeam, With([](ContestInfo& c) {
                      c.month = 2;
                      c.day = 29;
                    }),
                    ExchangeRefusal::kTimeOutOfRange},
        RefusalCase{"feed_month_13", &WriteEventFeed, ctTeam,
                    With([](ContestInfo& c) { c.month = 13; }), ExchangeRefusal::kTimeOutOfRange},
        RefusalCase{"feed_offset_beyond_18_hours", &WriteEventFeed, ctTeam,
                    With([](ContestInfo& c) { c.utcOffsetMinutes = 18 * 60 + 1; }),
                    ExchangeRefusal::kTimeOutOfRange},
        RefusalCase{"feed_year_999", &WriteEventFeed, ctTeam,
                    With([](ContestInfo& c) { c.year = 999; }), ExchangeRefusal::kTimeOutOfRange},
        // The submission at 100 hours falls in the year 3000.
        RefusalCase{"feed_submission_in_3000", &WriteEventFeed, ctTeam, With([](ContestInfo& c) {
                      c.year = 2999;
                      c.day = 28;
                    }),
                    ExchangeRefusal::kTimeOutOfRange},
        RefusalCase{"feed_length_past_2999", &WriteEventFeed, ctTeam,
                    With([](ContestInfo& c) { c.lengthMinutes = std::int64_t{1} << 40; }),
                    ExchangeRefusal::kTimeOutOfRange}),
    [](const auto& param) { return std::string(param.param.label); });

// None of the feed's date checks apply to the Gym: year 3000, 30 February and a 2^40-minute length
// pass, and the length is written in decimal.
TEST(ExchangeFormats, TheGymTakesAnyLengthAndDate) {
  const Table table = Build({"00:01:00,A,---,---,1,Ok,"});
  ContestInfo contest = Contest("T");
  contest.year = 3000;
  contest.month = 2;
  contest.day = 30;
  contest.lengthMinutes = std::int64_t{1} << 40;
  std::string out;
  FindingList findings;
  ASSERT_EQ(WriteGymGhosts(table.standings, contest, out, findings), ExchangeRefusal::kNone);
  EXPECT_NE(out.find("@contlen 1099511627776\n"), std::string::npos);
}

TEST(ExchangeFormats, ASubmissionAtTheEndIsNotLate) {
  const Table table = Build({"01:00:00,A,---,---,1,Ok,", "01:00:01,A,---,---,1,Ok,"});
  for (const Writer writer : {&WriteGymGhosts, &WriteEventFeed}) {
    std::string out;
    FindingList findings;
    ASSERT_EQ(writer(table.standings, Contest("T"), out, findings), ExchangeRefusal::kNone);
    ASSERT_EQ(findings.findings.size(), 1u);
    EXPECT_EQ(findings.findings[0].line, 1u);
  }
}

// 25 is Z and 26 is AA, 701 = 26 + 26*26 - 1 is ZZ, and 702 is AAA. Each label is checked against
// both the writer's ColumnLabel and the reader's own LabelByHand.
TEST(ExchangeFormats, ColumnLabels) {
  const std::vector<std::pair<std::size_t, std::string>> labels = {
      {0, "A"},   {25, "Z"},  {26, "AA"},  {27, "AB"},  {51, "AZ"},
      {52, "BA"}, {99, "CV"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& [column, label] : labels) {
    EXPECT_EQ(ColumnLabel(column), label) << column;
    EXPECT_EQ(exchange_test::LabelByHand(column), label) << column;
  }
}

}  // namespace
}  // namespace wraithen
