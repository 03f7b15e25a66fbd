// Turns the lines of a judging protocol into phantom lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generation/competition_type.h"
#include "generation/task_list.h"

namespace wraithen {

// The outcome of one run: either the phantom lines, or one message; never both.
struct [[nodiscard]] GenerationResult {
  // The phantom lines in the order they are appended, each followed by CR LF:
  // what appending them adds to an empty text.
  std::string text;
  std::optional<std::string> message;
  std::optional<std::size_t> failedLine;  // index of the protocol line the message names
};

// Reads every protocol line against `tasks` and the start time. The first
// unreadable line gives its message and no phantom line at all; otherwise the
// phantom line of the last protocol line comes first.
GenerationResult GeneratePhantoms(const std::vector<std::string_view>& protocol,
                                  std::string_view startTime, CompetitionType type,
                                  const TaskList& tasks);

// GeneratePhantoms on a whole protocol text, its lines read as SplitLines
// reads them, in one pass that stores no line: the window and the batch
// command hand over what they hold as it is.
GenerationResult GeneratePhantomsFromText(std::string_view protocolText, std::string_view startTime,
                                          CompetitionType type, const TaskList& tasks);

// The room GeneratePhantomsInto needs for a protocol text of `protocolSize`
// bytes: no phantom text is longer.
[[nodiscard]] std::size_t PhantomTextRoom(std::size_t protocolSize);

// What GeneratePhantomsInto gives: the phantom text, as GenerationResult's
// text would be, viewed in the room it was written to; or one message.
struct [[nodiscard]] PhantomTextView {
  std::string_view text;
  std::optional<std::string> message;
  std::optional<std::size_t> failedLine;
};

// GeneratePhantomsFromText without a copy of its result: writes the phantom
// text into the end of `room`, which the caller provides and which must hold
// at least PhantomTextRoom(protocolText.size()) bytes (a smaller room ends
// the program). Only the part of the room that the text fills is touched.
PhantomTextView GeneratePhantomsInto(std::span<char> room, std::string_view protocolText,
                                     std::string_view startTime, CompetitionType type,
                                     const TaskList& tasks);

// The Generate road once the type is known: empties `tasks`, rebuilds it from
// `taskLines` and runs GeneratePhantoms, or gives the task list's refusal.
GenerationResult RebuildAndGenerate(TaskList& tasks, const std::vector<std::string_view>& taskLines,
                                    const std::vector<std::string_view>& protocol,
                                    std::string_view startTime, CompetitionType type);

// The same road on a whole protocol text (GeneratePhantomsFromText).
GenerationResult RebuildAndGenerateFromText(TaskList& tasks,
                                            const std::vector<std::string_view>& taskLines,
                                            std::string_view protocolText,
                                            std::string_view startTime, CompetitionType type);

}  // namespace wraithen
