#include "memo_text.h"

#include <algorithm>

namespace wraithen {

std::vector<std::string_view> SplitLines(std::string_view text) {
  // Room for a line per break, counted in one fast pass, spares the vector
  // its regrowth on long texts.
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  // The next CR and the next LF, each found once with a vectorised search and
  // kept until the scan passes it.
  std::size_t nextCr = text.find('\r');
  std::size_t nextLf = text.find('\n');
  std::size_t start = 0;
  while (start < text.size()) {
    if (nextCr < start) nextCr = text.find('\r', start);
    if (nextLf < start) nextLf = text.find('\n', start);
    std::size_t end = std::min({nextCr, nextLf, text.size()});
    lines.push_back(text.substr(start, std::min(end - start, kMaxLineLength)));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string AppendedText(bool textEndsWithBreak, const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  // Either way of appending leaves the text ending as it did, so every line
  // goes the same way.
  for (const auto& line : lines) {
    if (textEndsWithBreak) {
      text += line;
      text += "\r\n";
    } else {
      text += "\r\n";
      text += line;
    }
  }
  return text;
}

}  // namespace wraithen
