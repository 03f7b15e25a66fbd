// How phantom lines are read back: both forms exactly as the generator writes
// them, names with commas, and every other line an unread line with the
// column where its form breaks, the other lines still read.
#include "standings/phantom_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "generation/findings.h"
#include "generation/russian_text.h"
#include "generation/task_list.h"
#include "generation/text_lines.h"
#include "standings/table_findings.h"
#include "tests/support/generation.h"
#include "tests/support/protocol.h"

namespace wraithen {

// How test output shows an unread line (found beside the type).
void PrintTo(const UnreadPhantom& u, std::ostream* os) {
  *os << "line " << u.line << " column " << u.column << " fault " << static_cast<int>(u.fault)
      << (u.otherForm ? " (other form)" : "");
}

namespace {

// Expected holds what one read line should give. The score is the result's numeric value, and it
// is 0 when the result has no digits.
struct Expected {
  std::string name;
  int task = 0;
  std::int64_t time = 0;
  bool ok = false;
  std::string result;
  std::int64_t score = 0;
};

// The label names the generated test case. The type picks which of the two line forms the reader
// expects.
struct GoodCase {
  const char* label;
  CompetitionType type;
  std::string line;
  Expected phantom;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.line; }

class ReadsPhantomLines : public testing::TestWithParam<GoodCase> {};

TEST_P(ReadsPhantomLines, AsWritten) {
  const GoodCase& c = GetParam();
  // The line ends in CRLF, as the generator writes it.
  const std::string text = c.line + "\r\n";
  const PhantomReading reading = ReadPhantoms(text, c.type);
  // The streamed message indexes unread[0], but it is only evaluated when the assertion fails,
  // which means unread is not empty.
  ASSERT_TRUE(reading.unread.empty()) << "column " << reading.unread[0].column;
  ASSERT_EQ(reading.phantoms.size(), 1u);
  const Phantom& p = reading.phantoms[0];
  // Line numbers in a reading count from 0.
  EXPECT_EQ(p.line, 0u);
  EXPECT_EQ(p.name, c.phantom.name);
  EXPECT_EQ(p.task, c.phantom.task);
  EXPECT_EQ(p.time, c.phantom.time);
  EXPECT_EQ(p.ok, c.phantom.ok);
  EXPECT_EQ(p.result, c.phantom.result);
  EXPECT_EQ(p.score, c.phantom.score);
  // The views point into the text itself.
  EXPECT_EQ(reading.lines, 1u);
}

// The team form keeps this result as text with score 0, while the individual form refuses it as
// kResultTooLarge.
const std::string kLongDigits = "1234567890123456";  // one digit past the counted ones

// Times become seconds, so 00:12:05 gives 725 and 01:02:03 gives 3723. A name may hold commas, and
// even a whole tail: the fields are taken from the end of the line. Individual lines have no time
// or verdict, so time is 0 and ok is false. Leading zeros in a result still give its value.
INSTANTIATE_TEST_SUITE_P(Forms, ReadsPhantomLines,
                         testing::Values(GoodCase{"team_ok",
                                                  ctTeam,
                                                  "00:12:05,Petrov_ZQ17,---,---,2,Ok,10",
                                                  {"Petrov_ZQ17", 2, 725, true, "10", 10}},
                                         GoodCase{"team_bad_no_digits",
                                                  ctTeam,
                                                  "01:02:03,Sidorova_ZQ21,---,---,100,Bad,",
                                                  {"Sidorova_ZQ21", 100, 3723, false, "", 0}},
                                         GoodCase{"hours_of_three_digits",
                                                  ctTeam,
                                                  "123:00:59,A_ZQ1,---,---,1,Ok,0",
                                                  {"A_ZQ1", 1, 123 * 3600 + 59, true, "0", 0}},
                                         GoodCase{"name_with_commas",
                                                  ctTeam,
                                                  "00:00:01,Ivanov, Jr.,x_ZQ1,---,---,3,Bad,7",
                                                  {"Ivanov, Jr.,x_ZQ1", 3, 1, false, "7", 7}},
                                         GoodCase{"name_holding_a_whole_tail",
                                                  ctTeam,
                                                  "00:00:01,a,---,---,1,Ok,5_ZQ1,---,---,2,Bad,7",
                                                  {"a,---,---,1,Ok,5_ZQ1", 2, 1, false, "7", 7}},
                                         GoodCase{"name_of_blanks_and_cyrillic",
                                                  ctTeam,
                                                  Cp1251(u8"00:00:00, Пётр _ZQ9,---,---,4,Ok,1"),
                                                  {Cp1251(u8" Пётр _ZQ9"), 4, 0, true, "1", 1}},
                                         GoodCase{"team_result_past_the_counted_digits",
                                                  ctTeam,
                                                  "00:00:00,A_ZQ1,---,---,1,Ok," + kLongDigits,
                                                  {"A_ZQ1", 1, 0, true, kLongDigits, 0}},
                                         GoodCase{"individual",
                                                  ctIndividual,
                                                  "Petrov_ZQ17,---,---,2,10",
                                                  {"Petrov_ZQ17", 2, 0, false, "10", 10}},
                                         GoodCase{"individual_leading_zeros",
                                                  ctIndividual,
                                                  "P_ZQ1,---,---,2,0000000000000000000000042",
                                                  {"P_ZQ1", 2, 0, false,
                                                   "0000000000000000000000042", 42}},
                                         GoodCase{"individual_name_like_a_team_time",
                                                  ctIndividual,
                                                  "00:00:01,X_ZQ,---,---,7,",
                                                  {"00:00:01,X_ZQ", 7, 0, false, "", 0}}),
                         [](const auto& param) { return std::string(param.param.label); });

// The column is the 1-based position where the form breaks, and an empty line gives 1. otherForm
// marks a line that looks like the form of the other competition type.
struct BadCase {
  const char* label;
  CompetitionType type;
  std::string line;
  PhantomFault fault;
  std::size_t column;
  bool otherForm = false;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.line; }

class RefusesOtherLines : public testing::TestWithParam<BadCase> {};

TEST_P(RefusesOtherLines, WithTheColumnWhereTheFormBreaks) {
  const BadCase& c = GetParam();
  // The line between two good ones: they are still read.
  const std::string good = c.type == ctTeam ? "00:00:01,A_ZQ1,---,---,1,Ok,1" : "A_ZQ1,---,---,1,1";
  // Placing the bad line between two good ones shows that one unread line does not stop the lines
  // around it from being read.
  const PhantomReading reading = ReadPhantoms(good + "\r\n" + c.line + "\r\n" + good, c.type);
  EXPECT_EQ(reading.lines, 3u);
  ASSERT_EQ(reading.phantoms.size(), 2u);
  EXPECT_EQ(reading.phantoms[0].line, 0u);
  EXPECT_EQ(reading.phantoms[1].line, 2u);
  ASSERT_EQ(reading.unread.size(), 1u);
  // The bad line is the middle one, so its line index is 1.
  EXPECT_EQ(reading.unread[0], (UnreadPhantom{1, c.column, c.fault, c.otherForm}));
}

const std::string kTeamTail = ",Petrov_ZQ17,---,---,2,Ok,10";

// Columns point at the first character that breaks the form. For "1:02:03" that is the colon at 2,
// for "012" the leading zero at 1, for "00:60:00" the minutes' first digit at 4, and for the
// semicolon after the time it is column 9.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusesOtherLines,
    testing::Values(
        BadCase{"empty_team", ctTeam, "", PhantomFault::kEmptyLine, 1},
        BadCase{"empty_individual", ctIndividual, "", PhantomFault::kEmptyLine, 1},
        BadCase{"one_hour_digit", ctTeam, "1:02:03" + kTeamTail, PhantomFault::kTime, 2},
        BadCase{"hours_with_a_leading_zero", ctTeam, "012:00:00" + kTeamTail, PhantomFault::kTime,
                1},
        BadCase{"sixty_minutes", ctTeam, "00:60:00" + kTeamTail, PhantomFault::kTime, 4},
        BadCase{"one_second_digit", ctTeam, "00:00:5" + kTeamTail, PhantomFault::kTime, 8},
        BadCase{"no_comma_after_the_time", ctTeam, "00:12:05;Petrov_ZQ17,---,---,2,Ok,10",
                PhantomFault::kTime, 9},
        BadCase{"hours_too_large", ctTeam, "1000000000000:00:00" + kTeamTail,
                PhantomFault::kHoursTooLarge, 1},
        BadCase{"individual_read_as_team", ctTeam, "Petrov_ZQ17,---,---,2,10", PhantomFault::kTime,
                1, true},
        BadCase{"team_read_as_individual", ctIndividual, "00:12:05" + kTeamTail,
                PhantomFault::kDashes, 30, true},
        BadCase{"empty_name", ctTeam, "00:12:05,,---,---,2,Ok,10", PhantomFault::kEmptyName, 10},
        BadCase{"name_alone", ctTeam, "00:12:05,Petrov", PhantomFault::kMissingFields, 16},
        // An individual line whose name is "00:12:05,Petrov".
        BadCase{"no_verdict", ctTeam, "00:12:05,Petrov,---,---,2,10", PhantomFault::kVerdict, 27,
                true},
        BadCase{"short_dashes", ctTeam, "00:12:05,Petrov,--,---,2,Ok,10", PhantomFault::kDashes,
                19},
        BadCase{"no_result_field", ctIndividual, "Petrov,---,---,2", PhantomFault::kMissingFields,
                17},
        BadCase{"task_zero", ctTeam, "00:12:05,P,---,---,0,Ok,1", PhantomFault::kTask, 20},
        BadCase{"task_with_a_leading_zero", ctTeam, "00:12:05,P,---,---,02,Ok,1",
                PhantomFault::kTask, 20},
        BadCase{"task_beyond_the_lists_room", ctIndividual, "P,---,---,101,1", PhantomFault::kTask,
                11},
        BadCase{"task_not_a_number", ctIndividual, "P,---,---,2a,1", PhantomFault::kTask, 12},
        BadCase{"task_empty", ctIndividual, "P,---,---,,1", PhantomFault::kTask, 11},
        BadCase{"verdict_in_capitals", ctTeam, "00:12:05,P,---,---,2,OK,1", PhantomFault::kVerdict,
                23},
        BadCase{"verdict_longer", ctTeam, "00:12:05,P,---,---,2,Badly,1", PhantomFault::kVerdict,
                25},
        BadCase{"result_not_digits", ctTeam, "00:12:05,P,---,---,2,Ok,1x", PhantomFault::kResult,
                26},
        BadCase{"result_with_a_blank", ctIndividual, "P,---,---,2, 1", PhantomFault::kResult, 13},
        BadCase{"individual_result_too_long", ctIndividual, "P,---,---,2," + kLongDigits,
                PhantomFault::kResultTooLarge, 13}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(PhantomReader, ALineCutAtTheLengthLimitIsNotReadAsAShorterOne) {
  // A name so long that the line passes the limit: cut, it would end in
  // other digits than it has.
  const std::string line = "00:00:01," + std::string(kMaxLineLength, 'n') + "_ZQ1,---,---,1,Ok,1";
  const std::string exact =
      "00:00:01," + std::string(kMaxLineLength - 28, 'n') + "_ZQ1,---,---,1,Ok,1";
  ASSERT_EQ(exact.size(), kMaxLineLength);
  const PhantomReading reading = ReadPhantoms(line + "\r\n" + exact, ctTeam);
  ASSERT_EQ(reading.unread.size(), 1u);
  EXPECT_EQ(reading.unread[0], (UnreadPhantom{0, kMaxLineLength + 1, PhantomFault::kTooLong}));
  ASSERT_EQ(reading.phantoms.size(), 1u);
  EXPECT_EQ(reading.phantoms[0].line, 1u);
}

TEST(PhantomReader, CountsLinesAsTheMemoDoes) {
  // Every break form ends a line; a break at the very end adds none.
  const std::string a = "A_ZQ1,---,---,1,1";
  // The breaks are LF, CR, CRLF, CRLF, CRLF. They give five lines: a, a, a, an empty one, and a.
  // The final break opens no sixth line.
  const PhantomReading reading =
      ReadPhantoms(a + "\n" + a + "\r" + a + "\r\n\r\n" + a + "\r\n", ctIndividual);
  EXPECT_EQ(reading.lines, 5u);
  EXPECT_EQ(reading.phantoms.size(), 4u);
  ASSERT_EQ(reading.unread.size(), 1u);
  EXPECT_EQ(reading.unread[0].line, 3u);
  EXPECT_EQ(reading.unread[0].fault, PhantomFault::kEmptyLine);
  // An empty text has no lines at all.
  EXPECT_EQ(ReadPhantoms("", ctTeam).lines, 0u);
}

TEST(PhantomReader, ReadsBackWhatTheGeneratorWrites) {
  // A protocol with names the phantoms keep as they stand: commas, quotes,
  // markup and blanks.
  const std::vector<std::string> names = {"Petrov",   "Iv,anov", "\"Q\"",
                                          "<script>", "a & b",   "x ,---,---,1,Ok,1"};
  std::string protocol;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Since i is at most 5, minutes run 10..15 and always have two digits. With the 09:00 start,
    // team times come to 600 + 60*i seconds.
    const std::string time = "09:" + std::to_string(10 + i) + ":00";
    // Odd indexes pass all tests and so read as Ok in the team form. Even ones get the bad
    // outcome.
    protocol += test::Submission(std::to_string(i), time, names[i],
                                 "Sum " + std::to_string(i) + " " +
                                     (i % 2 ? test::kAllTests : std::string("bad"))) +
                "\r\n";
  }
  TaskList tasks;
  for (const CompetitionType type : {ctTeam, ctIndividual}) {
    // The same protocol is generated once per competition type, against tasks Sum and Max. Sum is
    // task 1.
    const test::Generated generated =
        test::RebuildAndGenerate(tasks, SplitLines("Sum\r\nMax"), protocol, "09:00", type);
    ASSERT_FALSE(generated.failure);
    const PhantomReading reading = ReadPhantoms(generated.text, type);
    EXPECT_TRUE(reading.unread.empty());
    ASSERT_EQ(reading.phantoms.size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
      // The last protocol line's phantom comes first.
      const std::size_t i = names.size() - 1 - k;
      const Phantom& p = reading.phantoms[k];
      EXPECT_EQ(p.name, names[i] + "_ZQ" + std::to_string(i)) << k;
      EXPECT_EQ(p.task, 1);
      EXPECT_EQ(p.result, std::to_string(i));
      EXPECT_EQ(p.time, type == ctTeam ? static_cast<std::int64_t>(600 + 60 * i) : 0);
      // The individual form carries no verdict, so ok is false there whatever the protocol said.
      EXPECT_EQ(p.ok, type == ctTeam && i % 2 == 1);
    }
  }
}

// Random bytes must never break the reader's bookkeeping. Each line is either a phantom or an
// unread line, and every column stays within 1..length+1.
TEST(PhantomReader, BinaryJunkGivesUnreadLinesAndNoCrash) {
  std::mt19937 random(26);
  for (int round = 0; round < 200; ++round) {
    std::string junk(static_cast<std::size_t>(random() % 3000), '\0');
    for (char& c : junk) c = static_cast<char>(random() % 256);
    // Some rounds hold pieces of the form, so that the fields are reached.
    if (round % 2 == 0) junk += ",---,---,1,Ok,1\r\n00:00:00,,---,---,,";
    for (const CompetitionType type : {ctTeam, ctIndividual}) {
      const PhantomReading reading = ReadPhantoms(junk, type);
      EXPECT_EQ(reading.lines, SplitLines(junk).size());
      EXPECT_EQ(reading.phantoms.size() + reading.unread.size(), reading.lines);
      const auto lines = SplitLines(junk);
      for (const UnreadPhantom& u : reading.unread) {
        ASSERT_LT(u.line, lines.size());
        EXPECT_GE(u.column, 1u);
        EXPECT_LE(u.column, lines[u.line].size() + 1);
      }
    }
  }
}

// A file of nothing but breaks (a gigabyte of empty lines, say) is counted
// rather than held: memory follows what the text can hold, not its lines,
// and the findings say how many lines they leave unnamed.
TEST(PhantomReader, CountsTheUnreadLinesItDoesNotKeep) {
  // Five lines more than the kept limit, so some unread lines are only counted.
  const std::size_t lines = kKeptUnreadPhantoms + 5;
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) text += i == 3 ? "A_ZQ1,---,---,1,5\r\n" : "\r\n";
  const PhantomReading reading = ReadPhantoms(text, ctIndividual);
  EXPECT_EQ(reading.lines, lines);
  ASSERT_EQ(reading.phantoms.size(), 1u);
  EXPECT_EQ(reading.unread.size(), kKeptUnreadPhantoms);
  // UnreadCount covers every unread line, including those not kept, which is all lines but the
  // phantom.
  EXPECT_EQ(reading.UnreadCount(), lines - 1);
  EXPECT_EQ(reading.unread.back().line, kKeptUnreadPhantoms);
  // The phantoms' capacity stays bounded by the text's byte size, not by its number of lines.
  EXPECT_LE(reading.phantoms.capacity(), text.size() / 13 + 1);

  FindingList found;
  // Each kept unread line becomes one finding.
  ReportUnreadPhantoms(reading, ctIndividual, found);
  ASSERT_EQ(found.findings.size(), kKeptUnreadPhantoms);
  ASSERT_FALSE(found.findings.back().notes.empty());
  // The note gives the total of 100004, which is lines - 1, and says the first 100000 are named.
  // That fixes kKeptUnreadPhantoms at 100000 here.
  EXPECT_EQ(found.findings.back().notes.back().text,
            Cp1251(u8"Строк, которые не читаются как строки фантома, всего 100004; названы "
                   u8"первые 100000."));
  // Only the last finding carries the count note. The first has no notes.
  EXPECT_TRUE(found.findings.front().notes.empty());
}

}  // namespace
}  // namespace wraithen
