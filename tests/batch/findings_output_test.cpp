#include "batch/findings_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generation/text_lines.h"
#include "io/cp1251.h"

namespace wraithen {
namespace {

// A finding of `kind` at a place, with its message and notes given as UTF-8.
Finding Made(FindingKind kind, std::optional<std::size_t> line, std::size_t column,
             const std::string& message, std::vector<FindingNote> notes = {}) {
  Finding finding(kind);
  finding.line = line;
  finding.column = column;
  finding.message = ToCp1251(QString::fromStdString(message)).toStdString();
  for (FindingNote& note : notes)
    note.text = ToCp1251(QString::fromStdString(note.text)).toStdString();
  finding.notes = std::move(notes);
  return finding;
}

// The finding's line, then a note line for each fact at the fact's own place:
// its column, else the finding's; its own line (at its column, else 1), else
// the finding's.
TEST(FindingPrinter, PrintsEachFactOnANoteLineAtItsPlace) {
  const struct {
    const char* name;
    Finding finding;
    std::string printed;
  } cases[] = {
      {"an error and a fact with its own column",
       Made(FindingKind::kUnknownCourse, 3, 42, "Ошибка.", {FindingNote("Факт.", 25)}),
       "p.txt:4:42: error: Ошибка.\n"
       "p.txt:4:25: note: Факт.\n"},
      {"a fact at no place of its own stands at the finding's",
       Made(FindingKind::kEarlyLine, 0, 4, "E", {FindingNote("a"), FindingNote("b", 9)}),
       "p.txt:1:4: error: E\np.txt:1:4: note: a\np.txt:1:9: note: b\n"},
      {"a fact about another line",
       Made(FindingKind::kRepeatedLine, 7, 1, "R",
            {FindingNote("there", 0, 2), FindingNote("at", 5, 3)}),
       "p.txt:8:1: warning: R\np.txt:3:1: note: there\np.txt:4:5: note: at\n"},
      {"no line and no column stand at 1:1", Made(FindingKind::kEmptyProtocol, {}, 0, "W"),
       "p.txt:1:1: warning: W\n"},
      {"a note", Made(FindingKind::kInputEncoding, 2, 6, "N"), "p.txt:3:6: note: N\n"},
      {"without a message, its first fact stands for it",
       Made(FindingKind::kLookAlike, 0, 2, "", {FindingNote("first"), FindingNote("second", 3)}),
       "p.txt:1:2: warning: first\np.txt:1:3: note: second\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    FindingPrinter printer(out, "wraithen-batch", ColumnUnit::kDisplay);
    printer.SetInput(Subject::kProtocol, {"p.txt", "", {}, {}});
    printer.Add(c.finding);
    EXPECT_EQ(out.str(), c.printed) << c.name;
  }
}

// Each finding against the input its subject names; one that names no file
// after the program's name, with no place, as compilers print what is about
// their command line.
TEST(FindingPrinter, PrintsAFindingAgainstItsSubject) {
  std::ostringstream out;
  FindingPrinter printer(out, "wraithen-batch", ColumnUnit::kDisplay);
  printer.SetInput(Subject::kProtocol, {"p.txt", "", {}, {}});
  printer.SetInput(Subject::kTaskList, {"t.txt", "", {}, {}});
  printer.Print(Made(FindingKind::kTooManyTasks, {}, 0, "T", {FindingNote("n")}));
  printer.Print(Made(FindingKind::kStartTimeForm, {}, 0, "S", {FindingNote("s")}));
  printer.Print(Made(FindingKind::kLongLine, 1, 2, "L"));
  Finding aboutTasks = Made(FindingKind::kInputEncoding, {}, 0, "E");
  aboutTasks.subject = Subject::kTaskList;
  printer.Print(aboutTasks);
  // Named again: the later name holds.
  printer.SetInput(Subject::kProtocol, {"<stdin>", "", {}, {}});
  printer.Print(Made(FindingKind::kLongLine, 0, 1, "L"));
  EXPECT_EQ(out.str(),
            "t.txt:1:1: error: T\nt.txt:1:1: note: n\n"
            "wraithen-batch: warning: S\nwraithen-batch: note: s\n"
            "p.txt:2:2: warning: L\n"
            "t.txt:1:1: note: E\n"
            "<stdin>:1:1: warning: L\n");
}

// In bytes, a column counts what the characters before it take in UTF-8: a
// Windows-1251 letter two or three, a "?" put in for a character without a
// form what that character took, a place past the line's end one a column.
TEST(FindingPrinter, CountsColumnsInUtf8Bytes) {
  // "Ая" and an en dash in Windows-1251; a "?" for a character of four bytes;
  // a real "?".
  const std::string text = "ab\r\n\xc0\xff\x96?x?y\nlast";
  const NoFormOffsets noForm = {7};
  const NoFormSizes sizes = {4};
  const struct {
    std::size_t line, column, bytes;
  } cases[] = {
      {0, 1, 1},  {0, 3, 3},  {0, 5, 5},  // past "ab": one a column
      {1, 2, 3},  {1, 3, 5},  {1, 4, 8}, {1, 5, 12}, {1, 6, 13},
      {1, 7, 14}, {1, 8, 15}, {2, 3, 3}, {3, 4, 4},  // no such line: as it stands
  };
  for (const auto& c : cases) {
    for (const bool shuffled : {false, true}) {
      std::ostringstream out;
      FindingPrinter printer(out, "wraithen-batch", ColumnUnit::kByte);
      printer.SetInput(Subject::kProtocol, {"p.txt", text, noForm, sizes});
      // Asked after a later line, the same.
      if (shuffled) printer.Print(Made(FindingKind::kLongLine, 2, 2, "x"));
      out.str("");
      printer.Print(Made(FindingKind::kLongLine, c.line, c.column, "x"));
      EXPECT_EQ(out.str(), "p.txt:" + std::to_string(c.line + 1) + ":" + std::to_string(c.bytes) +
                               ": warning: x\n")
          << c.line << ":" << c.column;
    }
  }
}

// A line's start is found as SplitLines finds it, asked in any order, across
// the starts kept on the way.
TEST(LineStarts, FindsEveryLineInAnyOrder) {
  std::string text;
  const char* breaks[] = {"\r\n", "\n", "\r", "\r\n\n", "\n\r"};
  std::mt19937 random(28);
  for (int i = 0; i < 5000; ++i) {
    text += std::string(random() % 7, 'a') + breaks[random() % std::size(breaks)];
  }
  text += std::string(5000, 'b');  // longer than a line is read with
  text += "\r";
  const std::vector<std::string_view> lines = SplitLines(text);
  std::vector<std::size_t> order(lines.size() + 2);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  LineStarts starts(text);
  for (const std::size_t line : order) {
    const std::optional<std::size_t> start = starts.StartOf(line);
    if (line < lines.size()) {
      ASSERT_EQ(start, static_cast<std::size_t>(lines[line].data() - text.data())) << line;
    } else {
      EXPECT_EQ(start, std::nullopt) << line;
    }
  }
  EXPECT_EQ(LineStarts("").StartOf(0), std::nullopt);
  EXPECT_EQ(LineStarts("a\n").StartOf(1), std::nullopt);
}

}  // namespace
}  // namespace wraithen
