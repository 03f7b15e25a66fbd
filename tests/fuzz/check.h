// What the fuzz targets assert with: a broken promise aborts, which libFuzzer
// reports as a finding and keeps the input that broke it.
#pragma once

#include <cstdlib>

namespace wraithen::fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace wraithen::fuzz
