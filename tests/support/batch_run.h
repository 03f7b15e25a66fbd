// The batch command run in the test's own process, its standard streams
// captured.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"

namespace wraithen::test {

struct BatchRun {
  int status;
  std::string out, err;
};

// Runs the command with `args`, `input` as its standard input.
inline BatchRun RunWith(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunBatch(args, in, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace wraithen::test
