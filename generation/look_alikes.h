// Latin letters that look like Cyrillic ones: what the reading of the course
// marker folds, and what the standings look for in names that differ only
// by them.
#pragma once

#include <array>
#include <optional>
#include <utility>

namespace wraithen {

// Latin letters that look like the Cyrillic letter given beside them
// (Windows-1251).
// clang-format off
inline constexpr std::array<std::pair<char, char>, 18> kLatinLookAlikes = {{
    {'a', '\xe0'}, {'c', '\xf1'}, {'e', '\xe5'}, {'o', '\xee'}, {'p', '\xf0'}, {'x', '\xf5'},
    {'y', '\xf3'}, {'A', '\xc0'}, {'B', '\xc2'}, {'C', '\xd1'}, {'E', '\xc5'}, {'H', '\xcd'},
    {'K', '\xca'}, {'M', '\xcc'}, {'O', '\xce'}, {'P', '\xd0'}, {'T', '\xd2'}, {'X', '\xd5'},
}};
// clang-format on

// The Cyrillic letter that `latin` looks like, or nothing.
constexpr std::optional<char> CyrillicFor(char latin) {
  for (const auto& [from, to] : kLatinLookAlikes) {
    if (from == latin) return to;
  }
  return std::nullopt;
}

}  // namespace wraithen
