#include "generation/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "generation/byte_scan.h"

namespace wraithen {
namespace {

constexpr char kBlank = ' ';

// One past the largest magnitude a signed 32-bit value can take; reading stops
// growing the value here so that no digit string can overflow.
constexpr std::uint64_t kMagnitudeCap = std::uint64_t{1} << 31;

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// ReadClockTime's quick road for the usual "dd:dd:dd": its value, or nothing
// for any other text. Every protocol line's entry time goes through here;
// without it the generation of 100,000 lines took 1.21 times the
// instructions and 1.14 times the time.
std::optional<std::int64_t> ReadPlainClockTime(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  std::int64_t value[3];
  for (int field = 0; field < 3; ++field) {
    const unsigned tens = static_cast<unsigned char>(text[3 * field]) - unsigned{'0'};
    const unsigned ones = static_cast<unsigned char>(text[3 * field + 1]) - unsigned{'0'};
    if (tens > 9 || ones > 9) return std::nullopt;
    value[field] = tens * 10 + ones;
  }
  return value[0] * 3600 + value[1] * 60 + value[2];
}

}  // namespace

std::string NormaliseLine(std::string_view text) {
  std::string buffer;
  return std::string(NormaliseLine(text, buffer));
}

std::string_view NormaliseLine(std::string_view text, std::string& buffer) {
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(kBlank) - first + 1);

  const std::size_t pair = scan::FindBlankPair(text.data(), text.size()) + 1;
  if (pair >= text.size()) return text;

  // One pass keeps the first blank of every run; the result equals removing
  // the first blank of the leftmost pair until none is left.
  buffer.assign(text.substr(0, pair));
  for (std::size_t i = pair; i < text.size(); ++i) {
    if (!(text[i] == kBlank && text[i - 1] == kBlank)) buffer.push_back(text[i]);
  }
  return buffer;
}

std::string_view CutField(std::string_view& text, char separator) {
  // Fields are a few characters long: a plain loop beats a call to a search.
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == separator) {
      const std::string_view field = text.substr(0, k);
      text.remove_prefix(k + 1);
      return field;
    }
  }
  return {};
}

std::int32_t ReadInteger(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == kBlank) ++pos;

  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }

  int base = 10;
  if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
    base = 16;
    pos += 1;
  } else if (text.substr(pos, 2) == "0x" || text.substr(pos, 2) == "0X") {
    base = 16;
    pos += 2;
  }

  std::uint64_t magnitude = 0;
  bool anyDigit = false;
  for (; pos < text.size(); ++pos) {
    const int digit = DigitValue(text[pos], base);
    if (digit < 0) break;
    anyDigit = true;
    magnitude = std::min(magnitude * base + digit, kMagnitudeCap);
  }
  if (!anyDigit) return 0;

  const bool signApplies = pos == text.size();
  if (signApplies && negative)
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(magnitude, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t ReadClockTime(std::string_view text) {
  // The usual form, two digits to each field, reads the same as below.
  if (const auto clock = ReadPlainClockTime(text)) return *clock;
  const auto colons = std::count(text.begin(), text.end(), ':');
  std::string_view rest = text;
  const std::int64_t hours = ReadInteger(CutField(rest, ':'));
  if (colons == 1) return hours * 3600 + std::int64_t{ReadInteger(rest)} * 60;
  const std::int64_t minutes = ReadInteger(CutField(rest, ':'));
  const std::int64_t seconds = ReadInteger(rest);
  return hours * 3600 + minutes * 60 + seconds;
}

char* WriteDecimal(char* out, std::int64_t n) {
  return std::to_chars(out, out + kMaxTwoDigitsSize, n).ptr;
}

}  // namespace wraithen
