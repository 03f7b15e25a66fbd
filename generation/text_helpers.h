// The operations that protocol and task lines are read and phantom lines
// written with. Texts are Windows-1251 bytes; a blank is the space character
// alone. The task list tidies its lines with the copying NormaliseLine; the
// protocol reading uses the view forms of NormaliseLine and CutField and
// ReadClockTime; the phantom writer writes its time fields with TwoDigits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace wraithen {

// Returns `text` without blanks at either end and with every run of blanks
// shortened to one.
std::string NormaliseLine(std::string_view text);

// The same without a copy where it can: a view of `text` itself when only its
// ends need trimming, else of `buffer`, which holds the tidied text.
std::string_view NormaliseLine(std::string_view text, std::string& buffer);

// Cuts `text` up to the first `separator`, without copying: returns what
// stood before it and leaves `text` viewing what follows the separator.
// Without a separator, returns an empty field and leaves `text` whole.
std::string_view CutField(std::string_view& text, char separator);

// Reads a lenient decimal or hexadecimal ("$", "x", "0x") integer from the
// front of `text`, after leading blanks. Digits read up to the first misfit
// count; the sign counts only when the text ends cleanly after the digits.
// Saturates at the 32-bit range; anything unreadable gives 0.
std::int32_t ReadInteger(std::string_view text);

// Reads "hours:minutes:seconds" (or "hours:minutes") as seconds, with no range
// checks and no wrap at 24 hours.
std::int64_t ReadClockTime(std::string_view text);

// The most bytes TwoDigits writes.
inline constexpr std::size_t kMaxTwoDigitsSize = 20;

// Writes `n` in decimal at `out` (at most kMaxTwoDigitsSize bytes) and
// returns the end of what it wrote: TwoDigits' road for 100 and more.
char* WriteDecimal(char* out, std::int64_t n);

// The two digits of every number below 100.
inline constexpr std::array<char, 200> kTwoDigitTable = [] {
  std::array<char, 200> table{};
  for (int i = 0; i < 100; ++i) {
    table[2 * i] = static_cast<char>('0' + i / 10);
    table[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return table;
}();

// Writes `n` (not negative) in decimal at `out`, with a leading "0" when it
// would be one digit, and returns the end of what it wrote.
inline char* TwoDigits(char* out, std::int64_t n) {
  // Minutes and seconds, and nearly every hour count, are below 100: two
  // bytes from the table, no conversion. The phantom writer writes three a
  // line, so this stays inline.
  if (n >= 0 && n < 100) [[likely]] {
    std::memcpy(out, &kTwoDigitTable[2 * static_cast<std::size_t>(n)], 2);
    return out + 2;
  }
  return WriteDecimal(out, n);
}

}  // namespace wraithen
