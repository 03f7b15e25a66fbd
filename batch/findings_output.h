// How the batch command prints what a run found: each finding on a line of
// its own and each fact below it on a note line, in the form that editors
// and CI read from compilers.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/findings.h"
#include "generation/text_lines.h"
#include "io/cp1251.h"

namespace wraithen {

// What COLUMN counts, with GCC's names for the two: `kDisplay` the characters
// of the line (as the window and the findings' texts count them), `kByte` the
// bytes they take in UTF-8 (the file's own bytes for a UTF-8 file).
enum class ColumnUnit { kDisplay, kByte };

// Where one line of a text begins, its lines read as SplitLines reads them,
// for findings that come mostly in the text's order: a walk forward from the
// line last asked for, or from one of the starts it keeps every kStride
// lines, so that no line is walked over twice but for an earlier line.
class LineStarts {
 public:
  explicit LineStarts(std::string_view text) : text_(text), cursor_(text) {}

  // The offset of line `line` (from 0), or nothing when the text has fewer.
  [[nodiscard]] std::optional<std::size_t> StartOf(std::size_t line);

 private:
  static constexpr std::size_t kStride = 1024;
  std::string_view text_;
  std::vector<std::size_t> kept_{0};  // the start of every kStride-th line walked
  LineCursor cursor_;                 // gives line next_ next
  std::size_t next_ = 0;
  std::size_t current_ = 0;  // the start of line next_ - 1
};

// An input as findings name it.
struct FindingInput {
  // As printed, UTF-8. Empty for what is no file (the start time): its
  // findings stand after the program's name, with no line or column.
  std::string name;
  // The text as read (Windows-1251) and where a "?" in it stands for a
  // character that has no Windows-1251 form, with its UTF-8 size, for
  // columns counted in bytes.
  std::string_view text;
  NoFormOffsets noForm;
  NoFormSizes sizes;
};

// Prints every finding it is given at once, each against the input its
// subject names: "FILE:LINE:COLUMN: error: MESSAGE" (or warning, or note),
// then "FILE:LINE:COLUMN: note: FACT" for each of its notes, at the note's own
// place (its column, else the finding's; its own line, else the finding's).
// LINE and COLUMN count from 1; a finding about no one line stands at 1:1.
class FindingPrinter : public FindingSink {
 public:
  FindingPrinter(std::ostream& out, std::string_view program, ColumnUnit unit);

  // Names the input of `subject`; a subject never named prints as the start
  // time does.
  void SetInput(Subject subject, FindingInput input);

  void Add(Finding finding) override { Print(finding); }
  void Print(const Finding& finding);

 private:
  struct Known {
    Subject subject;
    FindingInput input;
    std::optional<LineStarts> starts;  // made when a byte column first needs it
  };

  Known& InputOf(Subject subject);

  void PrintLine(Known& known, std::optional<std::size_t> line, std::size_t column,
                 Severity severity, std::string_view text);
  std::size_t ByteColumn(Known& known, std::size_t line, std::size_t column);

  std::ostream& out_;
  std::string program_;
  ColumnUnit unit_;
  std::vector<Known> named_;
  Known unnamed_{Subject::kStartTime, {}, std::nullopt};  // for a subject never named
};

}  // namespace wraithen
