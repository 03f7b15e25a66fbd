// Turns the lines of a judging protocol into phantom lines.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generation/competition_type.h"
#include "generation/findings.h"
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

// What the window and the batch command hand to a run: the texts as the
// operator gave them, in Windows-1251.
struct GenerationInput {
  std::string_view taskText;
  std::string_view protocolText;
  std::string_view startTime;
  // ctTeam or ctIndividual: a run is never started without a type (a debug
  // build stops on ctNone).
  CompetitionType type = ctNone;
  // Where a "?" in protocolText stands for a character that has no
  // Windows-1251 form: byte offsets, ascending.
  std::span<const std::size_t> protocolReplaced;
};

// What a whole run gives besides its findings, which went to its sink.
struct GenerationReport {
  // The phantom text or the one failure, exactly as GeneratePhantoms gives
  // them (a refused task list is a failure that names no line).
  GenerationResult result{std::string_view()};
  std::size_t protocolLines = 0;
  std::size_t phantomLines = 0;
  // The unreadable lines after the failing one: how many, and the first
  // of them.
  std::size_t otherUnreadableCount = 0;
  std::vector<std::size_t> otherUnreadable;
};

// The whole road of Generate: `tasks` rebuilt from the task lines, then every
// protocol line read. The phantom text and the failure are GeneratePhantoms'
// own; besides them every line is read to the end of the protocol, and
// `sink` is given every line that cannot be read, with why, and every place
// that is read otherwise than it looks. `buffer` is as for GeneratePhantoms,
// but all of it is used: what the phantom text leaves free is the run's
// scratch.
GenerationReport RunGeneration(std::span<char> buffer, const GenerationInput& input,
                               TaskList& tasks, FindingSink& sink);

// The sentences that stand below a failed run's message: why its line (or
// its task list) cannot be read, then which other lines cannot be read
// either; none for a run that did not fail. `findings` are those the run
// gave its sink, or at least its errors.
[[nodiscard]] std::vector<std::string> FailureExplanation(std::span<const Finding> findings,
                                                          const GenerationReport& report);

// Keeps, of the findings a run gives, the few errors that FailureExplanation
// reads: the first about a protocol line and those about the task list. A
// front end that keeps only some of a run's findings (the window lists a
// thousand, the batch prints them as they come) notes each here as well.
class ExplainingErrors {
 public:
  void Note(const Finding& finding);
  // Whether a finding of `kind` would be kept.
  [[nodiscard]] bool Keeps(FindingKind kind) const;
  std::span<const Finding> Findings() const { return kept_; }

 private:
  std::vector<Finding> kept_;
  bool lineError_ = false;
};

}  // namespace wraithen
