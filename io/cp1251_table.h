// The Windows-1251 code page as a table of its 128 upper bytes, and the
// reverse lookup built from that same table at compile time, so that the two
// directions cannot disagree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wraithen::cp1251 {

// The code point of each byte from 0x80 up; the lower half is ASCII. Byte
// 0x98 is unassigned in the code page and stands for U+0098, so that every
// byte has a form and comes back unchanged.
inline constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The code point of every byte.
inline constexpr std::array<char16_t, 256> kDecode = [] {
  std::array<char16_t, 256> table{};
  for (std::size_t b = 0; b < 128; ++b) table[b] = static_cast<char16_t>(b);
  for (std::size_t b = 0; b < 128; ++b) table[128 + b] = kUpperHalf[b];
  return table;
}();

// The reverse lookup: the upper bytes' code points fall in a few 256-wide
// pages (U+00xx, U+04xx, U+20xx, U+21xx), so a page index per high byte and
// one 256-byte table per page cover all of them. 0 in a page means no form.
inline constexpr std::size_t kPageCount = [] {
  std::array<bool, 256> used{};
  std::size_t count = 0;
  for (const char16_t cp : kUpperHalf) {
    if (!used[cp >> 8]) ++count;
    used[cp >> 8] = true;
  }
  return count;
}();

inline constexpr std::uint8_t kNoPage = 0xff;

inline constexpr std::array<std::uint8_t, 256> kPageOf = [] {
  std::array<std::uint8_t, 256> pageOf{};
  pageOf.fill(kNoPage);
  std::uint8_t next = 0;
  for (const char16_t cp : kUpperHalf) {
    if (pageOf[cp >> 8] == kNoPage) pageOf[cp >> 8] = next++;
  }
  return pageOf;
}();

inline constexpr std::array<std::array<std::uint8_t, 256>, kPageCount> kPages = [] {
  std::array<std::array<std::uint8_t, 256>, kPageCount> pages{};
  for (std::size_t b = 0; b < 128; ++b) {
    const char16_t cp = kUpperHalf[b];
    pages[kPageOf[cp >> 8]][cp & 0xff] = static_cast<std::uint8_t>(128 + b);
  }
  return pages;
}();

inline constexpr char kNoForm = '?';

// The byte of one code point, kNoForm when the code page has none.
constexpr char Encode(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp > 0xffff) return kNoForm;
  const std::uint8_t page = kPageOf[cp >> 8];
  if (page == kNoPage) return kNoForm;
  const std::uint8_t byte = kPages[page][cp & 0xff];
  return byte == 0 ? kNoForm : static_cast<char>(byte);
}

// The bytes of U+0000 to U+04FF, ASCII, Latin-1 and Cyrillic, where nearly
// all text falls: one load a character on the common road.
inline constexpr char32_t kNearEnd = 0x500;
inline constexpr std::array<char, kNearEnd> kNear = [] {
  std::array<char, kNearEnd> table{};
  for (char32_t cp = 0; cp < kNearEnd; ++cp) table[cp] = Encode(cp);
  return table;
}();

static_assert(Encode(U'Я') == '\xdf' && Encode(U'№') == '\xb9' && Encode(U'€') == '\x88');
static_assert(Encode(0x98) == '\x98' && Encode(0x99) == kNoForm && Encode(0x2028) == kNoForm);

}  // namespace wraithen::cp1251
