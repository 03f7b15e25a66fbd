#include <clocale>
#include <iostream>

#include "batch/console.h"

namespace wraithen {

struct Console::Streams {};

Console::Console(int argc, char** argv) : arguments_(argv + 1, argv + argc) {
  // The system's reason for a failed write comes in the user's language.
  std::setlocale(LC_ALL, "");
  std::ios::sync_with_stdio(false);
}

Console::~Console() = default;

std::istream& Console::In() { return std::cin; }
std::ostream& Console::Out() { return std::cout; }
std::ostream& Console::Err() { return std::cerr; }

}  // namespace wraithen
