#include "generation/text_lines.h"

#include <algorithm>

#include "generation/byte_scan.h"

namespace wraithen {

std::vector<std::string_view> SplitLines(std::string_view text) {
  // Room for a line per break, counted in one fast pass, spares the vector
  // its regrowth on long texts.
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);) lines.push_back(line);
  return lines;
}

bool LineCursor::Next(std::string_view& line) {
  if (next_ == end_) return false;
  const char* const lineEnd = scan::FindBreak(next_, end_);
  line = {next_, std::min(static_cast<std::size_t>(lineEnd - next_), kMaxLineLength)};
  next_ = lineEnd;
  if (next_ != end_ && *next_++ == '\r' && next_ != end_ && *next_ == '\n') ++next_;
  return true;
}

bool LineCursor::Next(std::string_view& line, Marks& marks) {
  if (next_ == end_) return false;
  const char* const lineEnd = scan::FindBreakNoting(next_, end_, marks.lookAlike);
  const auto length = static_cast<std::size_t>(lineEnd - next_);
  marks.cut = length > kMaxLineLength;
  line = {next_, std::min(length, kMaxLineLength)};
  next_ = lineEnd;
  if (next_ != end_ && *next_++ == '\r' && next_ != end_ && *next_ == '\n') ++next_;
  return true;
}

Appended AppendedText(bool textEndsWithBreak, std::string_view linesText) {
  // After a text without a break every line goes in behind a CR LF of its
  // own, which is the same as the lines' text moved one CR LF later.
  if (textEndsWithBreak || linesText.empty()) return {{}, linesText};
  return {"\r\n", linesText.substr(0, linesText.size() - 2)};
}

}  // namespace wraithen
