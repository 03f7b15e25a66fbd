#include "generation/text_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/text_helpers.h"

namespace wraithen {
namespace {

using test::CutField;
using test::TwoDigits;

TEST(NormaliseLine, TidiesBlanksOnly) {
  const struct {
    std::string input, expected;
  } cases[] = {
      {"", ""},
      {"     ", ""},
      {"  a   b  ", "a b"},
      {"a b", "a b"},
      {" lead", "lead"},
      {"trail ", "trail"},
      {"a \t  b", "a \t b"},  // a tab is an ordinary character
      {"\tx\t", "\tx\t"},
      {"x\xa0\xa0y", "x\xa0\xa0y"},  // a no-break space is not a blank
      {"a    b    c", "a b c"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NormaliseLine(c.input), c.expected) << '"' << c.input << '"';
}

// Every text of up to 12 characters made of blanks and "a", which puts runs
// of blanks at every place where the word-at-a-time search changes words.
TEST(NormaliseLine, MatchesTheStepsOnEveryShortText) {
  for (int size = 0; size <= 12; ++size) {
    for (unsigned bits = 0; bits < (1u << size); ++bits) {
      std::string text;
      for (int i = 0; i < size; ++i) text += (bits >> i & 1) ? ' ' : 'a';
      std::string expected = text;
      while (!expected.empty() && expected.front() == ' ') expected.erase(0, 1);
      while (!expected.empty() && expected.back() == ' ') expected.pop_back();
      for (auto pair = expected.find("  "); pair != std::string::npos; pair = expected.find("  "))
        expected.erase(pair, 1);
      ASSERT_EQ(NormaliseLine(text), expected) << '"' << text << '"';
    }
  }
}

TEST(CutField, CutsUpToTheFirstSeparator) {
  const struct {
    std::string text;
    char separator;
    std::string field, rest;
  } cases[] = {
      {"one two three", ' ', "one", "two three"},
      {"noseparator", ' ', "", "noseparator"},
      {" leading", ' ', "", "leading"},
      {"trailing ", ' ', "trailing", ""},
      {"", ' ', "", ""},
      {"10:05:07", ':', "10", "05:07"},
      {"::", ':', "", ":"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(CutField(text, c.separator), c.field) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(ReadInteger, ReadsLeniently) {
  const struct {
    std::string text;
    std::int32_t expected;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"08", 8},
      {"12a", 12},
      {"abc", 0},
      {"   42", 42},
      {"-42", -42},
      {"+42", 42},
      {"-42x", 42},  // stopped early: the sign is not applied
      {"-12 ", 12},  // a trailing blank is a misfit too
      {"-", 0},
      {"+", 0},
      {"$1F", 31},
      {"x1f", 31},
      {"X1F", 31},
      {"0x1F", 31},
      {"0XfF", 255},
      {"-$10", -16},
      {"$", 0},
      {"0x", 0},
      {"$g", 0},
      {"1$", 1},
      {"\t5", 0},  // only blanks are skipped
      {"--5", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},
      {"-99999999999999999999999", -2147483647 - 1},
      {"-99999999999999999999999z", 2147483647},
      {"$FFFFFFFFFFFFFFFFFFFF", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadInteger(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReadClockTime, ReadsHoursMinutesSeconds) {
  const struct {
    std::string text;
    std::int64_t expected;
  } cases[] = {
      {"", 0},
      {"00:00:00", 0},
      {"10:05:07", 10 * 3600 + 5 * 60 + 7},
      {"25:70:99", 25 * 3600 + 70 * 60 + 99},  // no field is range-checked
      {"09:00", 9 * 3600},                     // one colon: hours and minutes
      {"09:30", 9 * 3600 + 30 * 60},
      {":30", 30 * 60},
      {"9:", 9 * 3600},
      {"45", 45},                      // no colon: seconds alone
      {"1:2:3:4", 3600 + 2 * 60 + 3},  // the rest after two cuts reads to ':'
      {"a:b:c", 0},
      {"-1:00:00", -3600},
      {"2147483647:59:59", std::int64_t{2147483647} * 3600 + 59 * 60 + 59},
      {"-2147483648:-2147483648:-2147483648",
       std::int64_t{-2147483648LL} * 3600 + std::int64_t{-2147483648LL} * 60 - 2147483648LL},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadClockTime(c.text), c.expected) << '"' << c.text << '"';
}

// The quick road for "dd:dd:dd" gives what the step-by-step reading gives,
// and leaves every other text to it: the first four texts take the quick
// road, the others the steps.
TEST(ReadClockTime, QuickRoadAgreesWithTheSteps) {
  const std::string cases[] = {
      "00:00:00",  "10:05:07",    "99:99:99",  "23:59:59",  "1:05:07",  "10:5:07",  "10:05:7",
      "100:05:07", "10:05:07 ",   " 10:05:0",  "10-05-07",  "1a:00:00", "+1:00:00", "-1:00:00",
      "0x:10:10",  "10:05:0\xb7", "10::05:07", "10:05:07:", "/0:00:00", ":0:00:00",
  };
  for (const auto& text : cases) {
    // The steps: hours and minutes cut off at ':', the rest read as seconds.
    std::string rest = text;
    const std::int64_t hours = ReadInteger(CutField(rest, ':'));
    const std::int64_t minutes = ReadInteger(CutField(rest, ':'));
    const std::int64_t steps = hours * 3600 + minutes * 60 + ReadInteger(rest);
    EXPECT_EQ(ReadClockTime(text), steps) << '"' << text << '"';
  }
}

TEST(TwoDigits, PadsToTwoAndNeverShortens) {
  const struct {
    std::int64_t n;
    std::string expected;
  } cases[] = {
      {0, "00"},
      {7, "07"},
      {10, "10"},
      {59, "59"},
      {100, "100"},
      {123, "123"},
      {7730941129727, "7730941129727"},
  };
  for (const auto& c : cases) EXPECT_EQ(TwoDigits(c.n), c.expected) << c.n;
}

}  // namespace
}  // namespace wraithen
