// Protocol lines and phantom text as the logic's tests build and read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generation/phrases.h"
#include "generation/text_lines.h"

namespace wraithen::test {

inline const std::string kMarker(CourseMarker);
inline const std::string kAllTests(AllTestsPhrase);

// A protocol line laid out as the judging system prints it.
inline std::string Submission(const std::string& first, const std::string& time,
                              const std::string& name, const std::string& tail) {
  return first + " " + time + " 1 1 " + name + "(" + kMarker + "C++) " + tail;
}

// The whole message for protocol line `index`.
inline std::string LineError(std::size_t index, std::string_view ending) {
  return std::string(LineErrorPrefix) + std::to_string(index) + std::string(ending);
}

// The lines of a phantom text, as the memo would count them.
inline std::vector<std::string> Lines(std::string_view text) {
  const auto views = SplitLines(text);
  return {views.begin(), views.end()};
}

}  // namespace wraithen::test
