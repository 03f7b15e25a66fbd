#include "generation/memo_text.h"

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
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

std::string AppendedText(bool textEndsWithBreak, std::string_view linesText) {
  // After a text without a break every line goes in behind a CR LF of its
  // own, which is the same as the lines' text moved one CR LF later.
  if (textEndsWithBreak || linesText.empty()) return std::string(linesText);
  std::string text = "\r\n";
  text += linesText.substr(0, linesText.size() - 2);
  return text;
}

}  // namespace wraithen
