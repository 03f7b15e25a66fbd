// The headless command: runs the phantom generation on files and writes the
// phantom lines to standard output or to the two files Save writes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace wraithen {

inline constexpr int kExitOk = 0;
inline constexpr int kExitInputRefused = 1;  // a protocol line or the task list was refused
inline constexpr int kExitCannotRun = 2;     // bad usage, unreadable input, failed write

// Runs the command with `args` (UTF-8, without the program name). The phantom
// text goes to `out` as Windows-1251 bytes; messages go to `err` as UTF-8.
// This is the only place that prints.
[[nodiscard]] int RunBatch(const std::vector<std::string>& args, std::istream& in,
                           std::ostream& out, std::ostream& err);

}  // namespace wraithen
