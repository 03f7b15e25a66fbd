// Turns the lines of a judging protocol into phantom lines.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "generation/competition_type.h"
#include "generation/task_list.h"

namespace wraithen {

// Why a run gave no phantom lines: its message (Windows-1251) and, when the
// message names one, the index of that protocol line.
struct GenerationFailure {
  std::string message;
  std::optional<std::size_t> line;

  bool operator==(const GenerationFailure&) const = default;
};

// What a run gives: the phantom text, or one failure; never both.
class [[nodiscard]] GenerationResult {
 public:
  explicit GenerationResult(std::string_view text) : text_(text) {}
  explicit GenerationResult(GenerationFailure failure) : failure_(std::move(failure)) {}

  // The phantom lines in the order they are appended, each followed by
  // CR LF (what appending them adds to an empty text), viewed in the buffer
  // they were written to. Empty when the run failed.
  std::string_view text() const { return text_; }
  const std::optional<GenerationFailure>& failure() const { return failure_; }

 private:
  std::string_view text_;
  std::optional<GenerationFailure> failure_;
};

// The most bytes the phantom text of a protocol text of `protocolSize` bytes
// can take: the size of buffer GeneratePhantoms needs.
[[nodiscard]] std::size_t MaxPhantomTextSize(std::size_t protocolSize);

// Reads every line of `protocolText`, as SplitLines reads them but in one
// pass that stores no line, against `tasks` and the start time. The first
// unreadable line gives its message and no phantom line at all; otherwise the
// phantom line of the last protocol line comes first.
// The phantom text is written into the end of `buffer`, which the caller
// provides and keeps while it uses the text, and which must hold at least
// MaxPhantomTextSize(protocolText.size()) bytes (a smaller one ends the
// program). Only the part of the buffer that the text fills is touched.
GenerationResult GeneratePhantoms(std::span<char> buffer, std::string_view protocolText,
                                  std::string_view startTime, CompetitionType type,
                                  const TaskList& tasks);

}  // namespace wraithen
