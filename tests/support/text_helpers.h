// The copying forms of the text helpers, as the tests state their cases: a
// field cut off a std::string and TwoDigits as a std::string, each through
// the product's own form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "generation/text_helpers.h"

namespace wraithen::test {

inline std::string CutField(std::string& text, char separator) {
  std::string_view rest = text;
  std::string field(wraithen::CutField(rest, separator));
  text.erase(0, text.size() - rest.size());
  return field;
}

inline std::string TwoDigits(std::int64_t n) {
  char digits[kMaxTwoDigitsSize];
  return {digits, wraithen::TwoDigits(digits, n)};
}

}  // namespace wraithen::test
