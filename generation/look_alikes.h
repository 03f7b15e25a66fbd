// Characters that pass for others, or are not seen at all: the one table of
// them. The scan that finds lines needing a second look, the folding that
// finds near-misses of the course marker and of task names, and the sentences
// that name such characters all read it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace wraithen {

struct LookAlike {
  char byte;  // Windows-1251
  // The character it passes for: a blank, "-", a Cyrillic letter; 0 when it
  // is not seen at all (it passes for nothing).
  char looksLike;
  // How the sentences name it (UTF-8); empty for a Latin letter, which is
  // named by its letter.
  std::u8string_view name;
  // Whether it can change how a line that is read is cut into its pieces: a
  // blank that is not one, an invisible character inside a word. Every line
  // that holds such a byte is looked at a second time, so the scan of the
  // lines (generation/byte_scan.h) flags it.
  bool scanned;
};

// clang-format off
inline constexpr std::array kLookAlikes = {
    LookAlike{'\t', ' ', u8"табуляция", true},
    LookAlike{'\xa0', ' ', u8"неразрывный пробел", true},
    LookAlike{'\xad', 0, u8"мягкий перенос", true},
    LookAlike{'\x96', '-', u8"короткое тире «–»", false},
    LookAlike{'\x97', '-', u8"длинное тире «—»", false},
    // Latin letters that look like the Cyrillic letter beside them.
    LookAlike{'a', '\xe0', {}, false}, LookAlike{'c', '\xf1', {}, false},
    LookAlike{'e', '\xe5', {}, false}, LookAlike{'o', '\xee', {}, false},
    LookAlike{'p', '\xf0', {}, false}, LookAlike{'x', '\xf5', {}, false},
    LookAlike{'y', '\xf3', {}, false}, LookAlike{'A', '\xc0', {}, false},
    LookAlike{'B', '\xc2', {}, false}, LookAlike{'C', '\xd1', {}, false},
    LookAlike{'E', '\xc5', {}, false}, LookAlike{'H', '\xcd', {}, false},
    LookAlike{'K', '\xca', {}, false}, LookAlike{'M', '\xcc', {}, false},
    LookAlike{'O', '\xce', {}, false}, LookAlike{'P', '\xd0', {}, false},
    LookAlike{'T', '\xd2', {}, false}, LookAlike{'X', '\xd5', {}, false},
};
// clang-format on

// A "?" may stand for a character that was lost on the way to Windows-1251:
// a converter writes "?" for what the code page lacks. Where the front end
// knows that it did (GenerationInput::protocolReplaced) it is named so;
// anywhere else it may be one all the same. Such lost characters are mostly
// invisible ones (zero-width spaces and joiners, direction marks), so in
// folding a "?" passes for nothing.
inline constexpr char kLostCharacter = '?';

namespace look_alike_detail {
inline constexpr std::array<signed char, 256> kIndex = [] {
  std::array<signed char, 256> index{};
  index.fill(-1);
  for (std::size_t k = 0; k < kLookAlikes.size(); ++k)
    index[static_cast<unsigned char>(kLookAlikes[k].byte)] = static_cast<signed char>(k);
  return index;
}();
}  // namespace look_alike_detail

// The table's row for `byte`, or nothing.
constexpr const LookAlike* FindLookAlike(char byte) {
  const int k = look_alike_detail::kIndex[static_cast<unsigned char>(byte)];
  return k < 0 ? nullptr : &kLookAlikes[static_cast<std::size_t>(k)];
}

// The Cyrillic letter that the Latin letter `latin` looks like, or nothing:
// what tells two names apart that look alike.
// By index, not FindLookAlike's pointer: under UBSan's null check GCC cannot
// compare that pointer with null in a constant expression, and the standings
// fold names by a table made at compile time.
constexpr std::optional<char> CyrillicFor(char latin) {
  const int k = look_alike_detail::kIndex[static_cast<unsigned char>(latin)];
  if (k < 0) return std::nullopt;
  const LookAlike& row = kLookAlikes[static_cast<std::size_t>(k)];
  if (!row.name.empty() || row.looksLike == 0) return std::nullopt;
  return row.looksLike;
}

// Whether the scan of the lines must flag `byte`.
constexpr bool IsScannedLookAlike(char byte) {
  const LookAlike* row = FindLookAlike(byte);
  return row != nullptr && row->scanned;
}

// What `byte` passes for when a text is folded: itself when it is no
// look-alike, 0 when it passes for nothing.
constexpr char FoldedLookAlike(char byte) {
  if (byte == kLostCharacter) return 0;
  const LookAlike* row = FindLookAlike(byte);
  return row == nullptr ? byte : row->looksLike;
}

// The scan looks for the flagged bytes among those below 0x20 and those from
// 0xA0 to 0xAF, one cheap test each for eight bytes at a time: every scanned
// row must lie there, and none may be a line break.
static_assert([] {
  for (const LookAlike& row : kLookAlikes) {
    const auto b = static_cast<unsigned char>(row.byte);
    if (row.scanned && !(b < 0x20 || (b >= 0xa0 && b <= 0xaf))) return false;
    if (b == '\r' || b == '\n' || b == kLostCharacter) return false;
  }
  return true;
}());

}  // namespace wraithen
