// How a text is read as lines and how lines are appended to one: shared by
// the logic, the window's fields and the batch command, so that all of them
// count the lines of a text the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wraithen {

// A line is read with at most this many characters.
inline constexpr std::size_t kMaxLineLength = 4096;

// Splits `text` at CR LF, LF or CR. A break at the very end adds no empty
// line, an empty text has none, and each line keeps at most kMaxLineLength
// characters. The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

// Reads the lines of a text one at a time, as SplitLines splits them, without
// storing them.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text)
      : next_(text.data()), end_(text.data() + text.size()) {}

  // Sets `line` to the next line and gives true, or gives false at the end.
  bool Next(std::string_view& line);

  // What the findings' form tells of the line besides.
  struct Marks {
    // The line holds a look-alike that the scan flags (a tab, a non-breaking
    // space, a soft hyphen), perhaps past its first kMaxLineLength characters.
    bool lookAlike = false;
    // The line is longer than kMaxLineLength characters: only its front was
    // given.
    bool cut = false;
  };

  // The same, and sets `marks` for the line.
  bool Next(std::string_view& line, Marks& marks);

 private:
  const char* next_;
  const char* end_;
};

// What appending lines one by one adds to a text, as a break to put first and
// the lines' text after it, both viewing what they were made from.
struct Appended {
  std::string_view leadingBreak;  // "\r\n" or empty
  std::string_view lines;         // points into the lines given
};

// Returns what appending lines one by one adds to a text: each line and a
// CR LF when the text is empty or ends with a break, else a CR LF and the
// line. The lines come as `linesText`, each followed by CR LF. For example,
// "a\r\nb\r\n" after a text without a break adds "\r\na\r\nb".
[[nodiscard]] Appended AppendedText(bool textEndsWithBreak, std::string_view linesText);

}  // namespace wraithen
