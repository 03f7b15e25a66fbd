// How the writers put text into UTF-8 files: Windows-1251 names and the
// UTF-8 title, each character escaped for the format it goes into.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace wraithen::text_out {

// Where a character is written.
enum class Escape : std::uint8_t {
  // HTML text or a quoted attribute: &, <, >, " and ' as references;
  // control characters, which HTML does not allow, as U+FFFD.
  kHtml,
  // A JSON string: ", \ and control characters (C0, DEL and C1) escaped,
  // and U+2028 and U+2029, which end a line in some readers of JSON.
  kJson,
  // As it stands (CSV quotes whole fields).
  kNone,
};

// Appends `c` as UTF-8, escaped for `escape`.
void AppendChar(std::string& out, char32_t c, Escape escape);

// Appends Windows-1251 `text` as UTF-8, escaped for `escape`.
void AppendCp1251(std::string& out, std::string_view text, Escape escape);

// Appends UTF-8 `text`, escaped for `escape`; an invalid sequence becomes
// U+FFFD.
void AppendUtf8(std::string& out, std::string_view text, Escape escape);

// Appends `n` in decimal.
inline void AppendNumber(std::string& out, std::int64_t n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

}  // namespace wraithen::text_out
