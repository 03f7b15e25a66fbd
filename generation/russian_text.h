// The logic's own Russian sentences are written in UTF-8 in the source, for
// people to read; the logic works in Windows-1251, so they are turned into its
// bytes here. Only the characters such sentences use are known: Cyrillic,
// ASCII, «», dashes, № and the two special blanks.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace wraithen {

// `text` (UTF-8) as Windows-1251; a character outside the set above becomes "?".
std::string Cp1251(std::u8string_view text);

// `pattern` (UTF-8) as Windows-1251 with %1 to %9 replaced by `args`, which are
// Windows-1251 already.
std::string Fill(std::u8string_view pattern, std::initializer_list<std::string_view> args = {});

}  // namespace wraithen
