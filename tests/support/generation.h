// GeneratePhantoms as the tests and the fuzzer call it: with a buffer of its
// own and the phantom text copied out of it.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generation/phantom_generator.h"
#include "generation/task_list.h"

namespace wraithen::test {

struct Generated {
  std::string text;
  std::optional<GenerationFailure> failure;

  bool operator==(const Generated&) const = default;
  std::optional<std::string> message() const {
    return failure ? std::optional(failure->message) : std::nullopt;
  }
  std::optional<std::size_t> failedLine() const { return failure ? failure->line : std::nullopt; }
};

inline Generated Generate(std::string_view protocolText, std::string_view startTime,
                          CompetitionType type, const TaskList& tasks) {
  std::vector<char> buffer(MaxPhantomTextSize(protocolText.size()));
  const GenerationResult result = GeneratePhantoms(buffer, protocolText, startTime, type, tasks);
  return {std::string(result.text()), result.failure()};
}

// How test output shows a result.
inline void PrintTo(const Generated& result, std::ostream* os) {
  if (!result.failure) {
    *os << "text \"" << result.text << '"';
    return;
  }
  *os << "failure";
  if (result.failure->line) *os << " at line " << *result.failure->line;
  *os << ": " << result.failure->message;
}

// The window's road once the type is known: `tasks` rebuilt from
// `taskLines`, then the run, or the task list's refusal (which names no line).
inline Generated RebuildAndGenerate(TaskList& tasks, const std::vector<std::string_view>& taskLines,
                                    std::string_view protocolText, std::string_view startTime,
                                    CompetitionType type) {
  if (auto refusal = RebuildTaskList(tasks, taskLines))
    return {{}, GenerationFailure{std::move(*refusal), std::nullopt}};
  return Generate(protocolText, startTime, type, tasks);
}

}  // namespace wraithen::test
