// What the findings say: each explanation names facts of the reading (the
// words as they stand and as read, columns, task numbers), never a guess.
// Every sentence the logic says besides its messages is in explanations.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "generation/findings.h"
#include "generation/protocol_line.h"
#include "generation/task_list.h"

namespace wraithen {

// How many unreadable lines a failure's explanation lists by number.
inline constexpr std::size_t kListedUnreadable = 10;

// One protocol line as the explanations look at it: the line as read (at
// most kMaxLineLength characters) and which of its "?" stand for a character
// that has no Windows-1251 form (indices into `raw`, ascending).
struct LineView {
  std::size_t index = 0;
  std::string_view raw;
  std::span<const std::size_t> replaced;

  bool IsReplaced(std::size_t i) const;
};

// Whether `text` is hours:minutes or hours:minutes:seconds in digits.
[[nodiscard]] bool IsClockTimeForm(std::string_view text);

// `seconds` as hh:mm:ss, with all the hours' digits and a "-" before a
// negative time.
[[nodiscard]] std::string ClockText(std::int64_t seconds);

// Why `line` cannot be read: the error with the run's message and what the
// reading found on the way (`trace`, from reading that same line).
[[nodiscard]] Finding ExplainUnreadable(const LineView& line, LineFailure failure,
                                        const LineTrace& trace, const TaskList& tasks,
                                        std::string message);

// Where a line that was read holds a tab, non-breaking space, soft hyphen or
// a character that became "?" that changes one of its pieces; nothing when
// none does.
[[nodiscard]] std::optional<Finding> CheckLookAlikes(const LineView& line, const LineTrace& trace,
                                                     const LineReading& reading,
                                                     const TaskList& tasks);

// The task list's refusal; `taskLines` counts its non-empty lines.
[[nodiscard]] Finding TooManyTasks(std::string message, std::size_t taskLines);
[[nodiscard]] Finding StartTimeForm(std::string_view startTime, std::int64_t read);
[[nodiscard]] Finding EmptyProtocol();
[[nodiscard]] Finding RepeatedLine(std::size_t line, std::size_t earlier);

// The sentence that tells a failed run's other unreadable lines: `count` of
// them besides the failing one, the first of them `listed`.
[[nodiscard]] std::string OtherUnreadable(std::size_t count, std::span<const std::size_t> listed);

}  // namespace wraithen
