/*
 * Checks GeneratePhantoms, through the test helper Generate and directly. Each protocol line
 * becomes one phantom line, and the lines are given last first. A line carries the name joined to
 * "_ZQ" and the submission id, the task's number in the task list, and the result digits; the team
 * form also carries the time since the start and Ok or Bad. A bad line gives nothing but one
 * message, which names the line's zero-based index. Other tests cover the cut at kMaxLineLength
 * characters, the output's place at the end of the caller's buffer, and the size
 * MaxPhantomTextSize that buffer must reach.
 */
#include "generation/phantom_generator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "generation/phrases.h"
#include "generation/text_lines.h"
#include "tests/support/generation.h"
#include "tests/support/protocol.h"

namespace wraithen {
namespace {

using test::Generate;
using test::Generated;
using test::kAllTests;
using test::kMarker;
using test::LineError;
using test::Submission;

// One table row: the task list, the protocol lines without their breaks and the start time. It
// holds the phantom lines expected for each competition type, or, when message is set, the one
// failure message, and then both line lists are empty.
struct Case {
  const char* what;
  std::vector<std::string_view> tasks;
  std::vector<std::string> protocol;
  std::string start;
  std::vector<std::string> team;        // expected lines for a team competition
  std::vector<std::string> individual;  // and for an individual one
  std::optional<std::string> message;   // expected message, for both forms
};

// Names a case by its description in test output.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class GeneratePhantomsTest : public testing::TestWithParam<Case> {};

// Each case runs six times, for both competition types and for each of CR LF, LF and CR as the
// break, so the kind of break must never change what comes out.
TEST_P(GeneratePhantomsTest, GivesLinesOrOneMessage) {
  const Case& c = GetParam();
  for (const CompetitionType type : {ctTeam, ctIndividual}) {
    const char* const form = type == ctTeam ? "team" : "individual";
    const std::vector<std::string>& expected = type == ctTeam ? c.team : c.individual;
    TaskList tasks;
    ASSERT_EQ(BuildTaskList(tasks, c.tasks), std::nullopt);
    // The protocol as one text, with each kind of line break.
    for (const std::string_view lineBreak : {"\r\n", "\n", "\r"}) {
      std::string text;
      // Every line gets the break, the last one too, so a final break must add no empty line; with
      // "\r" this leaves lone CRs between the lines.
      for (const std::string& line : c.protocol) text += line + std::string(lineBreak);
      const Generated result = Generate(text, c.start, type, tasks);
      EXPECT_EQ(result.message(), c.message) << form;
      EXPECT_EQ(test::Lines(result.text), expected) << form;
      // A failed line index is given exactly when a message is expected, and failing rows expect
      // empty line lists, so a failure gives no lines at all.
      EXPECT_EQ(result.failedLine().has_value(), c.message.has_value()) << form;
      // Every line, the last too, ends with CR LF.
      EXPECT_TRUE(result.text.empty() || result.text.ends_with("\r\n")) << form;
    }
  }
}

// Sum is task 1 and Max is task 2, as the fifth output field shows; kOk is the verdict phrase that
// turns Bad into Ok.
const std::vector<std::string_view> kSumMax = {"Sum", "Max"};
const std::string kOk = kAllTests;

// Worked example: 09:12:05 against a start of 09:00 gives 00:12:05, "Max" is task 2, "10" is the
// result digits and kOk gives Ok. In the 32-bit row the start reads as -2147483648 hours, so
// 2147483647:59:59 lies 4294967295 hours and 3599 seconds after it, more than an int32 holds. The
// individual form drops the time and the verdict.
INSTANTIATE_TEST_SUITE_P(
    Protocols, GeneratePhantomsTest,
    testing::Values(
        Case{"worked example",
             kSumMax,
             {Submission("17", "09:12:05", "Petrov", "Max 10 " + kOk)},
             "09:00",
             {"00:12:05,Petrov_ZQ17,---,---,2,Ok,10"},
             {"Petrov_ZQ17,---,---,2,10"},
             std::nullopt},
        Case{"empty protocol", kSumMax, {}, "09:00", {}, {}, std::nullopt},
        Case{"lines come out last first",
             kSumMax,
             {Submission("1", "09:00:00", "A", "Sum 1 x"),
              Submission("2", "09:00:01", "B", "Max 2 x"),
              Submission("3", "10:00:00", "C", "Sum 3 " + kOk)},
             "09:00",
             {"01:00:00,C_ZQ3,---,---,1,Ok,3", "00:00:01,B_ZQ2,---,---,2,Bad,2",
              "00:00:00,A_ZQ1,---,---,1,Bad,1"},
             {"C_ZQ3,---,---,1,3", "B_ZQ2,---,---,2,2", "A_ZQ1,---,---,1,1"},
             std::nullopt},
        Case{"blanks are tidied first",
             kSumMax,
             {"  17   09:12:05  1 1  Petrov(" + kMarker + "C++)  Max   10   " + kOk + "  "},
             "09:00",
             {"00:12:05,Petrov_ZQ17,---,---,2,Ok,10"},
             {"Petrov_ZQ17,---,---,2,10"},
             std::nullopt},
        Case{"early first line",
             kSumMax,
             {Submission("1", "08:59:59", "A", "Sum 1"), Submission("2", "09:30:00", "B", "Sum 1")},
             "09:00",
             {},
             {},
             LineError(0, EarlyLineEnding)},
        Case{"a failure drops the lines before it",
             kSumMax,
             {Submission("1", "09:10:00", "A", "Sum 1"), Submission("2", "09:20:00", "B", "Max 2"),
              "3 09:30:00 1 1 C(no course) Sum 1", Submission("4", "08:00:00", "D", "Sum 1")},
             "09:00",
             {},
             {},
             LineError(2, UnknownCourseEnding)},
        Case{"empty line after midnight is early",
             kSumMax,
             {Submission("1", "09:10:00", "A", "Sum 1"), ""},
             "09:00",
             {},
             {},
             LineError(1, EarlyLineEnding)},
        Case{"empty line at midnight has no course",
             kSumMax,
             {Submission("1", "09:10:00", "A", "Sum 1"), ""},
             "00:00:00",
             {},
             {},
             LineError(1, UnknownCourseEnding)},
        Case{"marker without its bracket, inside the line",
             kSumMax,
             {"1 09:10:00 1 1 A(" + kMarker + "C++ Sum 1"},
             "09:00",
             {},
             {},
             LineError(0, UnknownCourseEnding)},
        Case{"marker without its bracket, at the front, one task",
             {"Sum"},
             {"1 09:10:00 1 1 " + kMarker + "C++ Sum 1"},
             "09:00",
             {"00:10:00,_ZQ1,---,---,1,Bad,"},
             {"_ZQ1,---,---,1,"},
             std::nullopt},
        Case{"marker without its bracket, at the front, two tasks",
             kSumMax,
             {"1 09:10:00 1 1 " + kMarker + "C++ Sum 1"},
             "09:00",
             {},
             {},
             LineError(0, UnknownTaskEnding)},
        Case{"no name before the marker",
             kSumMax,
             {Submission("17", "09:00:00", "", "Sum 5")},
             "09:00",
             {"00:00:00,_ZQ17,---,---,1,Bad,5"},
             {"_ZQ17,---,---,1,5"},
             std::nullopt},
        Case{"a blank before the bracket stays with the name",
             kSumMax,
             {Submission("17", "09:00:00", "Petrov ", "Sum 5")},
             "09:00",
             {"00:00:00,Petrov _ZQ17,---,---,1,Bad,5"},
             {"Petrov _ZQ17,---,---,1,5"},
             std::nullopt},
        Case{"commas in the name stay",
             kSumMax,
             {Submission("a,b", "09:00:00", "Ivanov,Petrov", "Sum 5")},
             "09:00",
             {"00:00:00,Ivanov,Petrov_ZQa,b,---,---,1,Bad,5"},
             {"Ivanov,Petrov_ZQa,b,---,---,1,5"},
             std::nullopt},
        Case{"a name ending both tasks",
             {"Task A", "Problem A"},
             {Submission("1", "09:00:00", "N", "A 10 " + kOk)},
             "09:00",
             {},
             {},
             LineError(0, UnknownTaskEnding)},
        Case{"a task no list entry ends with",
             kSumMax,
             {Submission("1", "09:00:00", "N", "Min 10")},
             "09:00",
             {},
             {},
             LineError(0, UnknownTaskEnding)},
        Case{"a task name with a word that starts with a digit",
             {"Sum 2 pairs", "Max"},
             {Submission("1", "09:00:00", "N", "Sum 2 pairs 10 " + kOk)},
             "09:00",
             {"00:00:00,N_ZQ1,---,---,1,Ok,10"},
             {"N_ZQ1,---,---,1,10"},
             std::nullopt},
        Case{"the shortest unique ending wins",
             {"Sum 2 pairs", "Sum"},
             {Submission("1", "09:00:00", "N", "Sum 2 pairs 10 " + kOk)},
             "09:00",
             {"00:00:00,N_ZQ1,---,---,2,Ok,2"},
             {"N_ZQ1,---,---,2,2"},
             std::nullopt},
        Case{"nothing after the course, one task",
             {"Only"},
             {"1 09:00:00 1 1 N(" + kMarker + "C++)"},
             "09:00",
             {"00:00:00,N_ZQ1,---,---,1,Bad,"},
             {"N_ZQ1,---,---,1,"},
             std::nullopt},
        Case{"nothing after the course, two tasks",
             kSumMax,
             {"1 09:00:00 1 1 N(" + kMarker + "C++)"},
             "09:00",
             {},
             {},
             LineError(0, UnknownTaskEnding)},
        Case{"the character after the bracket is dropped",
             kSumMax,
             {"1 09:00:00 1 1 N(" + kMarker + "C++)_Max 3"},
             "09:00",
             {"00:00:00,N_ZQ1,---,---,2,Bad,3"},
             {"N_ZQ1,---,---,2,3"},
             std::nullopt},
        Case{"digits followed by letters",
             kSumMax,
             {Submission("1", "09:00:00", "N", "Sum 7a" + kOk)},
             "09:00",
             {"00:00:00,N_ZQ1,---,---,1,Ok,7"},
             {"N_ZQ1,---,---,1,7"},
             std::nullopt},
        Case{"the phrase after other words",
             kSumMax,
             {Submission("1", "09:00:00", "N", "Sum 7 Result: " + kOk + "!")},
             "09:00",
             {"00:00:00,N_ZQ1,---,---,1,Ok,7"},
             {"N_ZQ1,---,---,1,7"},
             std::nullopt},
        Case{"half the phrase",
             kSumMax,
             {Submission("1", "09:00:00", "N", "Sum 7 " + kOk.substr(0, 10))},
             "09:00",
             {"00:00:00,N_ZQ1,---,---,1,Bad,7"},
             {"N_ZQ1,---,---,1,7"},
             std::nullopt},
        Case{"no result digits",
             kSumMax,
             {Submission("1", "09:00:00", "N", "Sum")},
             "09:00",
             {"00:00:00,N_ZQ1,---,---,1,Bad,"},
             {"N_ZQ1,---,---,1,"},
             std::nullopt},
        Case{"a hundred hours and more",
             kSumMax,
             {Submission("1", "109:01:02", "N", "Sum 1")},
             "09:00",
             {"100:01:02,N_ZQ1,---,---,1,Bad,1"},
             {"N_ZQ1,---,---,1,1"},
             std::nullopt},
        Case{"hours beyond 32 bits",
             kSumMax,
             {Submission("1", "2147483647:59:59", "N", "Sum 1")},
             "-2147483648:00:00",
             {"4294967295:59:59,N_ZQ1,---,---,1,Bad,1"},
             {"N_ZQ1,---,---,1,1"},
             std::nullopt},
        Case{"a start given as hours and minutes",
             kSumMax,
             {Submission("1", "09:30:00", "N", "Sum 1")},
             "09:30",
             {"00:00:00,N_ZQ1,---,---,1,Bad,1"},
             {"N_ZQ1,---,---,1,1"},
             std::nullopt}),
    [](const testing::TestParamInfo<Case>& param) {
      // Turns a description into a parameter name gtest accepts by replacing every character that
      // is not a letter or digit with '_'; the descriptions must stay distinct after this.
      std::string name;
      for (const char* p = param.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Twelve good lines stand before the bad one, so its zero-based index is 12, which puts a
// two-digit index into the message.
TEST(GeneratePhantoms, NamesTheFailingLineByItsZeroBasedIndex) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += Submission("1", "09:00:00", "N", "Sum 1") + "\r\n";
  text += Submission("1", "09:00:00", "N", "Nothing 1");
  TaskList tasks;
  ASSERT_EQ(BuildTaskList(tasks, kSumMax), std::nullopt);
  const Generated result = Generate(text, "09:00", ctTeam, tasks);
  EXPECT_EQ(result.message(), LineError(12, UnknownTaskEnding));
  EXPECT_EQ(result.failedLine(), 12u);
}

// Protocol texts built from good and bad lines with every kind of break: a
// whole text gives what its lines give one by one, last line first, or the
// message of the first bad line, with that line's index.
TEST(GeneratePhantoms, GivesWhatItsLinesGiveOneByOne) {
  // Builds 9 × 9 × 9 = 729 three-piece texts from good, early, unknown-task, empty, break-only and
  // blank pieces. Each is also wrapped between two good lines joined by CR LF and LF, giving 1458
  // texts in which breaks can merge, as "\r" followed by "\n" does.
  TaskList tasks;
  ASSERT_EQ(BuildTaskList(tasks, kSumMax), std::nullopt);
  const std::string good = Submission("1", "09:10:00", "A", "Sum 1 " + kOk);
  const std::string goodToo = Submission("2", "10:00:00", "B  C", "Max 22 x");
  const std::string early = Submission("3", "08:00:00", "C", "Sum 1");
  const std::string unknown = Submission("4", "09:10:00", "D", "Min 1");
  const std::string_view pieces[] = {good, goodToo, early, unknown, "", "\r\n", "\n", "\r", "  "};
  std::vector<std::string> texts;
  for (int a = 0; a < 9; ++a) {
    for (int b = 0; b < 9; ++b) {
      for (int c = 0; c < 9; ++c) {
        texts.push_back(std::string(pieces[a]) + std::string(pieces[b]) + std::string(pieces[c]));
        texts.push_back(good + "\r\n" + texts.back() + "\n" + goodToo);
      }
    }
  }
  // A line generated alone fails at index 0, so its message is this prefix followed by the rest;
  // that rest is reused with the line's real index.
  const std::string firstLine = std::string(LineErrorPrefix) + "0";
  for (const std::string& text : texts) {
    for (const CompetitionType type : {ctTeam, ctIndividual}) {
      Generated expected;
      const auto lines = SplitLines(text);
      // The expected result is built line by line from SplitLines. Each good line's output goes in
      // front of the earlier ones, and the first failure replaces everything and ends the loop.
      for (std::size_t i = 0; i < lines.size() && !expected.failure; ++i) {
        const Generated alone = Generate(std::string(lines[i]) + "\r\n", "09:00", type, tasks);
        if (alone.failure) {
          ASSERT_TRUE(alone.failure->message.starts_with(firstLine)) << alone.failure->message;
          // The message keeps the ending from the run on the line alone and takes the index i,
          // which is also the expected failed line.
          expected = {
              {},
              GenerationFailure{LineError(i, alone.failure->message.substr(firstLine.size())), i}};
        } else {
          expected.text.insert(0, alone.text);
        }
      }
      ASSERT_EQ(Generate(text, "09:00", type, tasks), expected) << text;
    }
  }
}

// A line is read with at most 4096 characters: a verdict phrase that ends at
// the 4096th character counts, one that ends a character later does not.
TEST(GeneratePhantoms, ReadsAt4096CharactersOfALine) {
  TaskList tasks;
  ASSERT_EQ(BuildTaskList(tasks, kSumMax), std::nullopt);
  const std::string front = Submission("1", "09:00:00", "N", "Sum 7 ");
  // The filler of 'x' makes the line exactly kMaxLineLength characters long, so the phrase's last
  // character is the last one read.
  const std::string fits =
      front + std::string(kMaxLineLength - front.size() - kOk.size(), 'x') + kOk;
  ASSERT_EQ(fits.size(), kMaxLineLength);
  const std::string ok = "00:00:00,N_ZQ1,---,---,1,Ok,7\r\n";
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"the phrase ends the line", fits, ok},
      {"two such lines", fits + "\r\n" + fits + "\r", ok + ok},
      {"the 4097th character is not read", fits + "y\n", ok},
      {"the phrase a character past the cut", front + "x" + fits.substr(front.size()),
       "00:00:00,N_ZQ1,---,---,1,Bad,7\r\n"},
  };
  // In the third case a 'y' past the cut changes nothing. In the last case one extra 'x' pushes
  // the phrase's last character past the cut, so the line reads as Bad but keeps its result 7.
  for (const auto& c : cases) {
    EXPECT_EQ(Generate(c.text, "09:00", ctTeam, tasks).text, c.expected) << c.name;
  }
}

// The first bad line in protocol order decides, however many good lines
// stand before it, and nothing is given but its message.
TEST(GeneratePhantoms, StopsAtTheFirstBadLineAfterManyGoodOnes) {
  TaskList tasks;
  ASSERT_EQ(BuildTaskList(tasks, kSumMax), std::nullopt);
  std::string text;
  // The unknown task is at index 20000. The early line after it, at 20001, would fail too but is
  // never reported, and the 20000 good lines before give no text.
  for (int i = 0; i < 20000; ++i) text += Submission("1", "09:00:00", "N", "Sum 1") + "\r\n";
  text += Submission("1", "09:00:00", "N", "Nothing 1") + "\n";
  text += Submission("1", "08:00:00", "N", "Sum 1") + "\r";
  text += Submission("1", "09:00:00", "N", "Sum 1");
  const Generated result = Generate(text, "09:00", ctTeam, tasks);
  EXPECT_EQ(result.message(), LineError(20000, UnknownTaskEnding));
  EXPECT_EQ(result.failedLine(), 20000u);
  EXPECT_TRUE(result.text.empty());
}

TEST(GeneratePhantoms, WritesAtTheEndOfTheBufferAndTouchesNothingElse) {
  TaskList tasks;
  ASSERT_EQ(BuildTaskList(tasks, kSumMax), std::nullopt);
  const std::string text = Submission("1", "09:00:00", "A", "Sum 1") + "\r\n" +
                           Submission("2", "09:00:01", "B", "Max 2 " + kOk);
  // The '#' fill shows which bytes the generator writes.
  std::vector<char> buffer(MaxPhantomTextSize(text.size()), '#');
  const GenerationResult result = GeneratePhantoms(buffer, text, "09:00", ctTeam, tasks);
  ASSERT_FALSE(result.failure());
  EXPECT_EQ(result.text(), "00:00:01,B_ZQ2,---,---,2,Ok,2\r\n00:00:00,A_ZQ1,---,---,1,Bad,1\r\n");
  // The text's last byte is the buffer's last, so the output sits at the end of the buffer and not
  // at its start.
  EXPECT_EQ(result.text().data() + result.text().size(), buffer.data() + buffer.size());
  // Counts the bytes from the buffer's start to where the text begins; all of them must still be
  // '#'.
  const auto untouched = static_cast<std::size_t>(result.text().data() - buffer.data());
  EXPECT_EQ(std::string(buffer.data(), untouched), std::string(untouched, '#'));
}

// A buffer of MaxPhantomTextSize holds the densest phantom lines: short lines
// with the longest hours, a three-digit task number and "Bad".
TEST(GeneratePhantoms, TheBoundHoldsTheDensestLines) {
  // One name per capacity slot, from T1 on; only "T100" ends with "T100", so the query picks task
  // 100, a three-digit number.
  std::vector<std::string> names;
  for (int i = 1; i <= kTaskCapacity; ++i) names.push_back("T" + std::to_string(i));
  const std::vector<std::string_view> taskLines(names.begin(), names.end());
  TaskList tasks;
  ASSERT_EQ(BuildTaskList(tasks, taskLines), std::nullopt);
  // Each of the three fields is -2147483648, so the start reads as -2147483648 × 3661 seconds.
  const std::string start = "-2147483648:-2147483648:-2147483648";
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    // The 1000 pairs give 2000 short lines with no name and no result digits: ")" closes the
    // course marker, the 'x' after it is dropped, and T100 is the task. The first line's clock
    // fields are all 2147483647; the second's time "9" reads as 9 seconds.
    text += "1 2147483647:2147483647:2147483647 3 4 " + kMarker + ")xT100\n";
    text += "1 9 3 4 " + kMarker + ")xT100\r";
  }
  for (const CompetitionType type : {ctTeam, ctIndividual}) {
    std::vector<char> buffer(MaxPhantomTextSize(text.size()));
    const GenerationResult result = GeneratePhantoms(buffer, text, start, type, tasks);
    ASSERT_FALSE(result.failure()) << result.failure()->message;
    EXPECT_EQ(test::Lines(result.text()).size(), 2000u);
    // Output comes last line first, so it starts with a 9-second line: 9 + 2147483648 × 3661 =
    // 7861937635337 seconds, which is 2183871565 hours, 22 minutes and 17 seconds.
    EXPECT_TRUE(result.text().starts_with(
        type == ctTeam ? "2183871565:22:17,_ZQ1,---,---,100,Bad,\r\n" : "_ZQ1,---,---,100,\r\n"))
        << result.text().substr(0, 50);
  }
}

TEST(GeneratePhantomsDeathTest, RefusesABufferSmallerThanTheBound) {
  TaskList tasks;
  ASSERT_EQ(BuildTaskList(tasks, kSumMax), std::nullopt);
  const std::string text = Submission("1", "09:00:00", "A", "Sum 1");
  // A buffer one byte short of MaxPhantomTextSize must end the process; the empty pattern lets any
  // death output match.
  std::vector<char> buffer(MaxPhantomTextSize(text.size()) - 1);
  EXPECT_DEATH((void)GeneratePhantoms(buffer, text, "09:00", ctTeam, tasks), "");
}

}  // namespace
}  // namespace wraithen
