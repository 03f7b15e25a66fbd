/*
 * Converts readable UTF-8 phrases into the Windows-1251 bytes the logic compares. Cp1251 decodes
 * each UTF-8 sequence to a code point and ToByte maps it to one byte; Fill converts its pattern
 * this way before substituting arguments.
 */
#include "generation/russian_text.h"

#include <cstddef>
#include <vector>

namespace wraithen {
namespace {

char ToByte(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  // Basic Cyrillic maps by offset: U+0410 becomes 0xC0 and U+044F becomes 0xFF; characters not
  // listed become '?'.
  if (c >= 0x410 && c <= 0x44f) return static_cast<char>(0xc0 + (c - 0x410));
  switch (c) {
    case 0x401:
      return '\xa8';  // Ё
    case 0x451:
      return '\xb8';  // ё
    case 0xab:
      return '\xab';  // «
    case 0xbb:
      return '\xbb';  // »
    case 0x2013:
      return '\x96';  // –
    case 0x2014:
      return '\x97';  // —
    case 0x2116:
      return '\xb9';  // №
    case 0xa0:
      return '\xa0';  // no-break space
    case 0xad:
      return '\xad';  // soft hyphen
    default:
      return '?';
  }
}

}  // namespace

std::string Cp1251(std::u8string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // For "Д" (D0 94), the lead gives length 2, 0xD0 & 0x1F = 0x10, and the next byte adds 0x14,
    // making 0x414, so the output byte is 0xC4.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3f >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    out.push_back(ToByte(c));
    i += length;
  }
  return out;
}

std::string Fill(std::u8string_view pattern, std::initializer_list<std::string_view> args) {
  const std::string text = Cp1251(pattern);
  const std::vector<std::string_view> values(args);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "%2" takes the second argument; a number beyond the arguments given drops the marker.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto k = static_cast<std::size_t>(text[i + 1] - '1');
      if (k < values.size()) out += values[k];
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace wraithen
