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

// The first CR or LF in [p, end), or end, as FindBreak. Also sets `lookAlike`
// when a tab, a non-breaking space (0xA0) or a soft hyphen (0xAD) stands
// before it: the Windows-1251 characters that read otherwise than they look.
// One test for all bytes below 0x20 stands for the break and tab tests in
// most words, so this costs little more than FindBreak.
inline const char* FindBreakNoting(const char* p, const char* end, bool& lookAlike) {
  std::uint64_t seen = 0;
  if constexpr (kByWord) {
    for (; end - p >= 8; p += 8) {
      const std::uint64_t word = Load(p);
      std::uint64_t here = 0;
      // 0xA0 to 0xAF holds letters and quotes too: only then the exact test.
      if (Equal(word & Repeat(0xf0), Repeat(0xa0)) != 0)
        here = Equal(word, Repeat(0xa0)) | Equal(word, Repeat(0xad));
      if (Below(word, 0x20) != 0) {
        here |= Equal(word, Repeat('\t'));
        const std::uint64_t breaks = Equal(word, Repeat('\n')) | Equal(word, Repeat('\r'));
        if (breaks != 0) {
          // Only the bytes before the break belong to the line.
          seen |= here & ((breaks & (0 - breaks)) - 1);
          lookAlike = seen != 0;
          return p + FirstFlagged(breaks);
        }
      }
      seen |= here;
    }
  }
  lookAlike = seen != 0;
  for (; p != end; ++p) {
    if (*p == '\n' || *p == '\r') return p;
    if (*p == '\t' || *p == '\xa0' || *p == '\xad') lookAlike = true;
  }
  return end;
}

}  // namespace wraithen::scan
