// Byte searches eight bytes at a time in plain integer arithmetic: the lines
// of a protocol are short, so these beat a call to memchr, and they test for
// several bytes in one pass. Byte by byte instead, the generation of 100,000
// lines took 1.5 times the instructions and the time, and the whole road
// with its findings 1.8 times the instructions.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "generation/look_alikes.h"

namespace wraithen::scan {

// Words are read in memory order only where the lowest byte comes first;
// elsewhere the searches go byte by byte.
inline constexpr bool kByWord = std::endian::native == std::endian::little;

inline constexpr std::uint64_t Repeat(unsigned char c) { return 0x0101010101010101u * c; }

inline std::uint64_t Load(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// 0x80 in every byte of `word` that equals the byte `pattern` repeats, 0 in
// every other byte. Exact: no carry runs from one byte into the next.
inline std::uint64_t Equal(std::uint64_t word, std::uint64_t pattern) {
  constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
  const std::uint64_t x = word ^ pattern;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The index of the lowest flagged byte of a non-zero mask.
inline std::size_t FirstFlagged(std::uint64_t mask) {
  return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

// The first CR or LF in [p, end), or end.
inline const char* FindBreak(const char* p, const char* end) {
  if constexpr (kByWord) {
    for (; end - p >= 8; p += 8) {
      const std::uint64_t word = Load(p);
      const std::uint64_t breaks = Equal(word, Repeat('\n')) | Equal(word, Repeat('\r'));
      if (breaks != 0) return p + FirstFlagged(breaks);
    }
  }
  for (; p != end; ++p) {
    if (*p == '\n' || *p == '\r') return p;
  }
  return end;
}

// The index of the first of the leftmost two blanks in a row in
// [text, text + size), or size when there is none.
inline std::size_t FindBlankPair(const char* text, std::size_t size) {
  std::size_t i = 0;
  if constexpr (kByWord) {
    std::uint64_t carry = 0;  // the previous word's last byte was a blank
    for (; size - i >= 8; i += 8) {
      const std::uint64_t blanks = Equal(Load(text + i), Repeat(' '));
      const std::uint64_t pairs = blanks & ((blanks << 8) | carry);
      if (pairs != 0) return i + FirstFlagged(pairs) - 1;
      carry = blanks >> 56;
    }
  }
  for (i = i == 0 ? 1 : i; i < size; ++i) {
    if (text[i] == ' ' && text[i - 1] == ' ') return i - 1;
  }
  return size;
}

// 0x80 in the lowest byte of `word` below `limit` at least; bytes above it
// may be flagged where a borrow ran, but no byte is flagged when none is below.
inline std::uint64_t Below(std::uint64_t word, unsigned char limit) {
  return (word - Repeat(limit)) & ~word & Repeat(0x80);
}

// Whether any of the `n` bytes from `p` is a look-alike that the scan flags.
inline bool AnyScannedLookAlike(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (IsScannedLookAlike(p[i])) return true;
  }
  return false;
}

// The first CR or LF in [p, end), or end, as FindBreak. Also sets `lookAlike`
// when a byte that the table of look-alikes marks as scanned (a tab, a
// non-breaking space, a soft hyphen) stands before it. Those bytes lie below
// 0x20 or from 0xA0 to 0xAF (look_alikes.h holds the table to that), and one
// cheap test for each range tells a word of eight bytes that holds neither a
// break nor such a byte, which is nearly every word of a protocol.
inline const char* FindBreakNoting(const char* p, const char* end, bool& lookAlike) {
  bool seen = false;
  if constexpr (kByWord) {
    for (; end - p >= 8; p += 8) {
      const std::uint64_t word = Load(p);
      const std::uint64_t low = Below(word, 0x20);
      const std::uint64_t high = Below(word ^ Repeat(0xa0), 0x10);
      if ((low | high) == 0) continue;
      const std::uint64_t breaks =
          low == 0 ? 0 : Equal(word, Repeat('\n')) | Equal(word, Repeat('\r'));
      // Below flags no byte under the lowest one it rightly flags, so what
      // it flags before the first break is there.
      const std::uint64_t before = breaks == 0 ? ~std::uint64_t{0} : (breaks & (0 - breaks)) - 1;
      if (((low | high) & before) != 0 && !seen)
        seen = AnyScannedLookAlike(p, breaks == 0 ? 8 : FirstFlagged(breaks));
      if (breaks != 0) {
        lookAlike = seen;
        return p + FirstFlagged(breaks);
      }
    }
  }
  for (; p != end; ++p) {
    if (*p == '\n' || *p == '\r') break;
    if (IsScannedLookAlike(*p)) seen = true;
  }
  lookAlike = seen;
  return p;
}

}  // namespace wraithen::scan
