// Checks the text helpers' promises on arbitrary bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generation/text_helpers.h"
#include "generation/text_lines.h"
#include "tests/fuzz/check.h"
#include "tests/support/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wraithen;
  using fuzz::Check;
  // The whole input is the text; no leading byte selects options.
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string tidy = NormaliseLine(text);
  // NormaliseLine's output starts and ends without a blank, holds no two blanks in a row, and does
  // not change when normalised again.
  Check(tidy.empty() || (tidy.front() != ' ' && tidy.back() != ' '));
  Check(tidy.find("  ") == std::string::npos);
  Check(NormaliseLine(tidy) == tidy);

  for (const char separator : {' ', ':'}) {
    std::string rest(text);
    // When the separator is absent, the field is empty and rest keeps the whole text. Otherwise
    // the field, the separator and rest put back together give the text exactly.
    const std::string field = test::CutField(rest, separator);
    if (text.find(separator) == std::string_view::npos) Check(field.empty() && rest == text);
    else Check(field + separator + rest == text);
  }

  // Blanks, a sign and up to nine decimal digits, and nothing after them,
  // read as that number; any other text reads as some value, without a fault.
  const std::int32_t integer = ReadInteger(text);
  {
    // find_first_not_of gives npos for an all-blank text. std::min clamps it to the size, so
    // substr then yields an empty view.
    std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = rest.starts_with('-');
    if (rest.starts_with('-') || rest.starts_with('+')) rest.remove_prefix(1);
    // Nine digits at most keeps the value below 10^9, inside std::int32_t, so the expected value
    // is exact.
    const bool plain = !rest.empty() && rest.size() <= 9 &&
                       rest.find_first_not_of("0123456789") == std::string_view::npos;
    if (plain) {
      std::int64_t value = 0;
      for (const char c : rest) value = value * 10 + (c - '0');
      Check(integer == (negative ? -value : value));
    }
  }
  const std::int64_t seconds = ReadClockTime(text);
  // The clock value is only required to give TwoDigits at least two characters. Its sign is
  // removed first.
  const std::string digits = test::TwoDigits(seconds < 0 ? -seconds : seconds);
  Check(digits.size() >= 2);

  std::size_t total = 0;
  for (const std::string_view line : SplitLines(text)) {
    Check(line.size() <= kMaxLineLength);
    Check(line.find_first_of("\r\n") == std::string_view::npos);
    total += line.size();
  }
  // Line breaks are dropped and long lines are cut, so the lines together never hold more bytes
  // than the text.
  Check(total <= text.size());
  return 0;
}
