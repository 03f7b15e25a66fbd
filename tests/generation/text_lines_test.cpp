#include "generation/text_lines.h"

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
  const std::string text = longLine + "\r\n" + std::string(kMaxLineLength, 'y') + "\r\nz";
  const auto lines = SplitLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(kMaxLineLength, 'x'));
  EXPECT_EQ(lines[1], std::string(kMaxLineLength, 'y'));
  EXPECT_EQ(lines[2], "z");
}

// The cursor's lines, read by the form that also tells look-alike bytes when
// `lookAlikes` (the form a whole run reads with).
std::vector<std::string> CursorLines(std::string_view text, bool lookAlikes = false) {
  std::vector<std::string> lines;
  LineCursor cursor(text);
  std::string_view line;
  LineCursor::Marks marks;
  while (lookAlikes ? cursor.Next(line, marks) : cursor.Next(line)) lines.emplace_back(line);
  return lines;
}

// The rule read one character at a time.
std::vector<std::string> LinesByCharacter(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line.substr(0, kMaxLineLength));
      line.clear();
      open = false;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
      open = true;
    }
  }
  if (open) lines.push_back(line.substr(0, kMaxLineLength));
  return lines;
}

// SplitLines and the cursor's two forms read lines as the rule reads them, on texts of up to 8
// pieces CR, LF, CR LF and "a", so that a break lands at every place where the word-at-a-time
// search changes words, and lines of about 4096 characters.
TEST(LineCursor, ReadsLinesAsTheRuleSays) {
  const std::string_view pieces[] = {"\r", "\n", "\r\n", "a"};
  std::vector<std::string> texts;
  for (int size = 0; size <= 8; ++size) {
    for (int code = 0; code < (1 << (2 * size)); ++code) {
      std::string text;
      for (int i = 0; i < size; ++i) text += pieces[code >> (2 * i) & 3];
      texts.push_back(text);
    }
  }
  for (const std::size_t length :
       {kMaxLineLength - 1, kMaxLineLength, kMaxLineLength + 1, 3 * kMaxLineLength}) {
    const std::string line(length, 'x');
    texts.push_back(line);
    texts.push_back(line + "\r\n" + line + "\r" + line + "\n\n" + line);
    texts.push_back("\r" + line + "\r\r\n");
  }
  for (const std::string& text : texts) {
    const auto expected = LinesByCharacter(text);
    const auto split = SplitLines(text);
    ASSERT_EQ(std::vector<std::string>(split.begin(), split.end()), expected) << '"' << text << '"';
    ASSERT_EQ(CursorLines(text), expected) << '"' << text << '"';
    ASSERT_EQ(CursorLines(text, /*lookAlikes=*/true), expected) << '"' << text << '"';
  }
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
  for (const auto& c : cases) {
    const Appended appended = AppendedText(c.endsWithBreak, c.lines);
    EXPECT_EQ(std::string(appended.leadingBreak) + std::string(appended.lines), c.expected)
        << c.lines;
    // The lines are the given text's own bytes, not a copy.
    EXPECT_TRUE(appended.lines.empty() || appended.lines.data() == c.lines.data()) << c.lines;
  }
}

}  // namespace
}  // namespace wraithen
