/*
 * Prints findings in the compiler form, each against the input its subject was given through
 * SetInput; subjects never given one fall back to `unnamed_`. Print writes the finding's own line
 * and then one line per note, and PrintLine builds each line whole before writing it. When columns
 * count bytes, ByteColumn turns a character column into a UTF-8 byte column, using a LineStarts
 * that is built on first need and dropped when the input changes.
 */
#include "batch/findings_output.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

namespace wraithen {

std::optional<std::size_t> LineStarts::StartOf(std::size_t line) {
  // Asking again for the line just found costs no walk.
  if (next_ > 0 && line == next_ - 1) return current_;
  if (line < next_) {
    // Rewinds to the nearest kept start at or before `line`; the min caps it at the last start
    // kept so far.
    const std::size_t k = std::min(line / kStride, kept_.size() - 1);
    cursor_ = LineCursor(text_.substr(kept_[k]));
    next_ = k * kStride;
  }
  std::string_view view;
  while (next_ <= line) {
    if (!cursor_.Next(view)) return std::nullopt;
    current_ = static_cast<std::size_t>(view.data() - text_.data());
    // Only a line whose multiple of kStride is not yet kept gets pushed, so a walk after a rewind
    // adds no duplicates and kept_[i] stays the start of line i * kStride.
    if (next_ % kStride == 0 && next_ / kStride == kept_.size()) kept_.push_back(current_);
    ++next_;
  }
  return current_;
}

FindingPrinter::FindingPrinter(std::ostream& out, std::string_view program, ColumnUnit unit)
    : out_(out), program_(program), unit_(unit) {}

void FindingPrinter::SetInput(Subject subject, FindingInput input) {
  Known& known = InputOf(subject);
  // InputOf hands back `unnamed_` for a subject that has no entry yet.
  if (&known == &unnamed_) {
    named_.push_back(Known{subject, std::move(input), std::nullopt});
  } else {
    known.input = std::move(input);
    // Line starts found in the old text no longer hold for the new one.
    known.starts.reset();
  }
}

FindingPrinter::Known& FindingPrinter::InputOf(Subject subject) {
  const auto found = std::find_if(named_.begin(), named_.end(),
                                  [&](const Known& known) { return known.subject == subject; });
  return found == named_.end() ? unnamed_ : *found;
}

void FindingPrinter::Print(const Finding& finding) {
  Known& known = InputOf(finding.subject);
  const std::size_t column = std::max<std::size_t>(finding.column, 1);
  // A finding without a message of its own stands by its first fact.
  auto notes = finding.notes.begin();
  std::string_view message = finding.message;
  // The increment keeps the note used as the message from printing again below.
  if (message.empty() && notes != finding.notes.end()) message = notes++->text;
  PrintLine(known, finding.line, column, finding.severity(), message);
  for (; notes != finding.notes.end(); ++notes) {
    const std::optional<std::size_t> line = notes->line ? notes->line : finding.line;
    // A note on a line of its own starts at column 1, since the finding's column belongs to
    // another line.
    const std::size_t noteColumn = notes->column ? notes->column : notes->line ? 1 : column;
    PrintLine(known, line, noteColumn, Severity::kNote, notes->text);
  }
}

void FindingPrinter::PrintLine(Known& known, std::optional<std::size_t> line, std::size_t column,
                               Severity severity, std::string_view text) {
  // The whole line goes out in one write: standard error writes each piece
  // as it comes, and a table's findings may be many.
  std::string printed;
  if (known.input.name.empty()) {
    printed += program_;
    printed += ": ";
  } else {
    // Column 1 is byte 1 in either unit, so it skips the count.
    if (unit_ == ColumnUnit::kByte && line && column > 1) column = ByteColumn(known, *line, column);
    printed += known.input.name;
    printed += ':';
    // Lines count from 0 inside and from 1 in print; no line prints as 1.
    printed += std::to_string(line ? *line + 1 : 1);
    printed += ':';
    printed += std::to_string(column);
    printed += ": ";
  }
  // The words stay English in every language: tools match them.
  switch (severity) {
    case Severity::kError:
      printed += "error: ";
      break;
    case Severity::kWarning:
      printed += "warning: ";
      break;
    case Severity::kNote:
      printed += "note: ";
      break;
  }
  const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
  printed += FromCp1251(bytes).toStdString();
  printed += '\n';
  out_ << printed;
}

std::size_t FindingPrinter::ByteColumn(Known& known, std::size_t line, std::size_t column) {
  if (!known.starts) known.starts.emplace(known.input.text);
  const std::optional<std::size_t> start = known.starts->StartOf(line);
  // For a line past the text's end, the column is printed as it came.
  if (!start) return column;
  const std::string_view text = known.input.text;
  const std::size_t lineEnd = std::min(text.find_first_of("\r\n", *start), text.size());
  // Columns past the line's end (where a missing word would stand) count one
  // each, as they would once typed.
  const std::size_t before = column - 1;
  const std::size_t inLine = std::min(before, lineEnd - *start);
  const qsizetype from = static_cast<qsizetype>(*start);
  const qsizetype size =
      Utf8Size(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), from,
               from + static_cast<qsizetype>(inLine), known.input.noForm, known.input.sizes);
  // With a 3-character line and column 6, before is 5 and inLine is 3; if Utf8Size gives 6 bytes
  // for those characters, the result is 6 + 2 + 1 = 9.
  return static_cast<std::size_t>(size) + (before - inLine) + 1;
}

}  // namespace wraithen
