// The one table of look-alikes against the scan that finds the lines to look
// at again, and against the findings: every look-alike that changes how a
// line is read is found and named at its column.
#include "generation/look_alikes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/findings.h"
#include "generation/phantom_generator.h"
#include "generation/russian_text.h"
#include "generation/text_lines.h"
#include "tests/support/generation.h"

namespace wraithen {
namespace {

// Whether the cursor's findings form marks the first line of `text`.
bool Marked(std::string_view text) {
  LineCursor cursor(text);
  std::string_view line;
  LineCursor::Marks marks;
  return cursor.Next(line, marks) && marks.lookAlike;
}

// Every byte at every place of an eight-byte word, before and after a
// break in the same word and in the tail shorter than a word: the scan
// flags exactly the rows the table marks as scanned.
TEST(LookAlikes, TheScanFlagsWhatTheTableSays) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (c == '\r' || c == '\n') continue;
    const bool scanned = IsScannedLookAlike(c);
    for (std::size_t length : {3u, 8u, 13u, 24u}) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string line(length, 'x');
        line[at] = c;
        for (const std::string_view lineBreak : {"\r\n", "\n", "\r", ""}) {
          const std::string text = line + std::string(lineBreak) + "after line";
          ASSERT_EQ(Marked(text), scanned) << "byte " << b << " at " << at << " of " << length;
          // On the next line it marks nothing of this one.
          if (!lineBreak.empty()) {
            ASSERT_FALSE(Marked("x" + std::string(lineBreak) + line)) << "byte " << b;
          }
        }
      }
    }
  }
  EXPECT_TRUE(IsScannedLookAlike('\t') && IsScannedLookAlike('\xa0') && IsScannedLookAlike('\xad'));
}

std::string W(std::u8string_view text) { return Cp1251(text); }

// What a line gives with its look-alikes read as what they pass for: its
// phantom line folded, or its failure.
std::string FoldedResult(const std::string& line, const TaskList& tasks) {
  const test::Generated result = test::Generate(line + "\r\n", "09:00", ctTeam, tasks);
  if (result.failure) return "failure";
  std::string folded;
  for (const char c : result.text) {
    if (const char f = FoldedLookAlike(c); f != 0) folded.push_back(f);
  }
  return folded;
}

// Whether a finding on the line, or one of its notes, points at `column`.
bool Named(const std::vector<Finding>& findings, std::size_t column) {
  for (const Finding& finding : findings) {
    if (finding.line != 0u) continue;
    if (finding.column == column) return true;
    for (const FindingNote& note : finding.notes) {
      if (!note.line && note.column == column) return true;
    }
  }
  return false;
}

// Each row of the table put into a good line wherever it can stand (in
// place of what it passes for, or, one that is not seen, between any two
// characters), and a character lost on the way to Windows-1251 likewise:
// wherever that changes what the line gives, a finding names its column.
TEST(LookAlikes, EveryOneThatChangesAReadingIsNamed) {
  const std::string taskText = W(u8"Сумма\nРазность");
  const std::string good =
      W(u8"17 09:12:05 1 1 Иван Петров(Программирование - C++) Сумма 10 "
        u8"Все тесты успешно пройдены");
  TaskList tasks;
  ASSERT_EQ(RebuildTaskList(tasks, SplitLines(taskText)), std::nullopt);
  const std::string expected = FoldedResult(good, tasks);
  ASSERT_NE(expected, "failure");

  struct Changed {
    std::string line;
    std::size_t at;
    bool lost;  // a "?" that stands for a lost character
  };
  std::vector<Changed> changed;
  for (const LookAlike& row : kLookAlikes) {
    for (std::size_t at = 0; at <= good.size(); ++at) {
      std::string line = good;
      if (row.looksLike == 0) {
        line.insert(at, 1, row.byte);
      } else if (at < good.size() && good[at] == row.looksLike) {
        line[at] = row.byte;
      } else {
        continue;
      }
      changed.push_back({line, at, false});
    }
  }
  for (std::size_t at = 0; at <= good.size(); ++at) {
    std::string line = good;
    line.insert(at, 1, kLostCharacter);
    changed.push_back({line, at, true});
  }

  std::size_t readingsChanged = 0;
  for (const Changed& c : changed) {
    if (FoldedResult(c.line, tasks) == expected) continue;
    ++readingsChanged;
    const std::string protocol = c.line + "\r\n";
    const std::vector<std::size_t> replaced =
        c.lost ? std::vector<std::size_t>{c.at} : std::vector<std::size_t>{};
    std::vector<char> buffer(MaxPhantomTextSize(protocol.size()));
    TaskList runTasks;
    FindingList sink;
    (void)RunGeneration(buffer, {taskText, protocol, "09:00", ctTeam, replaced}, runTasks, sink);
    EXPECT_TRUE(Named(sink.findings, c.at + 1))
        << "byte " << static_cast<int>(static_cast<unsigned char>(c.line[c.at])) << " at column "
        << c.at + 1 << " of \"" << c.line << "\"";
  }
  // Some of them do change it: the test looks at something.
  EXPECT_NE(readingsChanged, 0u);
}

}  // namespace
}  // namespace wraithen
