/*
 * Checks SplitLines and AppendedText. SplitLines cuts a text at CR LF, LF or CR, adds no line
 * after a final break, and cuts each line to kMaxLineLength characters. AppendedText gives the
 * lines to add after a text. It keeps them as they are when the text already ends in a break, and
 * otherwise moves their final CR LF to the front.
 */
#include "generation/memo_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace wraithen {
namespace {

TEST(SplitLines, SplitsAtEveryKindOfBreak) {
  const struct {
    std::string_view text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},  // a final break adds no line
      {"a\n", {"a"}},
      {"a\r", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {std::string_view("a\0b\nc", 5), {std::string_view("a\0b", 3), "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(SplitLines, ReadsAtMost4096CharactersOfALine) {
  const std::string longLine(kMaxLineLength + 10, 'x');
  // The first line is cut to kMaxLineLength and its ten extra characters are dropped, not carried
  // onto a line of their own; the line of exactly that length is kept whole.
  const std::string text = longLine + "\r\n" + std::string(kMaxLineLength, 'y') + "\r\nz";
  const auto lines = SplitLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(kMaxLineLength, 'x'));
  EXPECT_EQ(lines[1], std::string(kMaxLineLength, 'y'));
  EXPECT_EQ(lines[2], "z");
}

TEST(AppendedText, FollowsTheEndOfTheText) {
  const struct {
    bool endsWithBreak;
    std::string_view lines, expected;
  } cases[] = {
      {true, "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {false, "one\r\ntwo\r\n", "\r\none\r\ntwo"},
      {true, "", ""},
      {false, "", ""},
      {true, "\r\n", "\r\n"},  // one empty line
      {false, "\r\n", "\r\n"},
      {false, "a\r\n\r\n", "\r\na\r\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AppendedText(c.endsWithBreak, c.lines), c.expected) << c.lines;
}

}  // namespace
}  // namespace wraithen
