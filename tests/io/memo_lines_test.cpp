/*
 * Tests that ReadMemoLines breaks a text at U+2029, U+2028 and CR, with a CR and a following
 * separator counting as two breaks, and puts "?" in place of each character Windows-1251 has no
 * form for.
 */
#include "io/memo_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/cp1251.h"

namespace wraithen {
namespace {

using test::ReadMemoLines;

TEST(MemoLines, ReadsEveryShownBreak) {
  const struct {
    const char* name;
    QString text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"empty", u""_qs, {}},
      {"block breaks", u"a\u2029b\u2029"_qs, {"a", "b"}},
      {"line separator", u"a\u2028b"_qs, {"a", "b"}},
      {"both, and an empty line", u"a\u2028\u2029b"_qs, {"a", "", "b"}},
      {"CR then a separator", u"a\r\u2028b"_qs, {"a", "", "b"}},
      {"ignorable in place", u"\u200eZ\u200bQ\u2029"_qs, {"?Z?Q"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadMemoLines(c.text).lines, c.lines) << c.name;

  // Each "ж" becomes one byte and the emoji becomes one "?", so a line holds 4095 + 1 = 4096 bytes
  // and "xyz" lies past the cut.
  const QString longLine = QString(4095, u'ж') + u"\U0001F600xyz"_qs;
  const MemoLines cut = ReadMemoLines(longLine + u"\u2028"_qs + longLine);
  ASSERT_EQ(cut.lines.size(), 2u);
  EXPECT_EQ(cut.lines[0], std::string(4095, '\xe6') + "?");
  EXPECT_EQ(cut.lines[1], cut.lines[0]);
}

}  // namespace
}  // namespace wraithen
