// What the findings say: each explanation names facts of the reading (the
// words as they stand and as read, columns, task numbers), never a guess,
// and every fact that names a place is a note with its own column.
// Every sentence the logic says besides its messages is in explanations.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generation/findings.h"
#include "generation/look_alikes.h"
#include "generation/phrases.h"
#include "generation/protocol_line.h"
#include "generation/task_list.h"

namespace wraithen {

// How many unreadable lines a failure's explanation lists by number.
inline constexpr std::size_t kListedUnreadable = 10;
// How many of the lines that repeat a line its finding lists.
inline constexpr std::size_t kListedRepeats = 10;
// How many look-alikes of one line a warning names.
inline constexpr std::size_t kListedLookAlikes = 4;

// One protocol line as the explanations look at it: the line as read (at
// most kMaxLineLength characters), which of its "?" stand for a character
// that has no Windows-1251 form (indices into `raw`, ascending), and whether
// the line was longer than it is read.
struct LineView {
  std::size_t index = 0;
  std::string_view raw;
  std::span<const std::size_t> replaced;
  bool cut = false;

  bool IsReplaced(std::size_t i) const;
};

// The task names with their look-alikes read as what they pass for, for
// finding the task that a problem text would name but for its look-alikes.
class FoldedTasks {
 public:
  explicit FoldedTasks(const TaskList& tasks);
  FoldedTasks(const FoldedTasks&) = delete;
  FoldedTasks& operator=(const FoldedTasks&) = delete;

  // The one task whose folded name ends with `query`, folded; 0 for none or
  // several.
  [[nodiscard]] int Find(std::string_view foldedQuery) const { return lookup_.Find(foldedQuery); }

 private:
  TaskList folded_;
  TaskLookup lookup_;  // over folded_
};

// Whether `text` is hours:minutes or hours:minutes:seconds in digits.
[[nodiscard]] bool IsClockTimeForm(std::string_view text);

// `seconds` as hh:mm:ss, with all the hours' digits and a "-" before a
// negative time.
[[nodiscard]] std::string ClockText(std::int64_t seconds);

// Why `line` cannot be read: the error with the run's message and what the
// reading found on the way (`trace`, from reading that same line). `folded`
// is needed for an unknown task only, and may be null otherwise.
[[nodiscard]] Finding ExplainUnreadable(const LineView& line, LineFailure failure,
                                        const LineTrace& trace, const TaskList& tasks,
                                        const FoldedTasks* folded, std::string message);

// A character of the accepted phrase that no look-alike passes for and that
// is no look-alike itself, so that the phrase read with its look-alikes
// folded holds it as it stands: «д», which the verdicts of rejected
// submissions seldom hold.
inline constexpr char kPhraseWitness = '\xe4';
static_assert(AllTestsPhrase.find(kPhraseWitness) != std::string_view::npos);
static_assert(FindLookAlike(kPhraseWitness) == nullptr && kPhraseWitness != kLostCharacter);
static_assert(std::none_of(kLookAlikes.begin(), kLookAlikes.end(),
                           [](const LookAlike& row) { return row.looksLike == kPhraseWitness; }));

// Whether a line that was read needs a second look for its verdict, which
// may hold the accepted phrase but for look-alikes that the scan does not
// flag (a Latin letter, a "?"): only a verdict read as Bad that holds the
// witness where the phrase would put it. Folding only drops characters, so
// the witness stands at least as far into the verdict as into the phrase,
// and at least as many characters before its end. Every readable line of a
// run is asked, so this stays inline.
[[nodiscard]] inline bool VerdictNeedsALook(const LineReading& reading) {
  constexpr std::size_t kBefore = AllTestsPhrase.find(kPhraseWitness);
  constexpr std::size_t kAfter = AllTestsPhrase.size() - kBefore - 1;
  static constexpr char kNothing = 0;
  const std::string_view verdict = reading.verdict;
  // No branch on what the verdict says: which way it goes is anyone's guess
  // from line to line, and a wrong guess costs more than the few
  // instructions. A verdict as long as the phrase has one place to look at;
  // a shorter one reads a byte that is not the witness.
  const char* const first =
      verdict.size() >= AllTestsPhrase.size() ? verdict.data() + kBefore : &kNothing;
  bool found = *first == kPhraseWitness;
  for (std::size_t i = kBefore + 1; i + kAfter < verdict.size(); ++i)
    found |= verdict[i] == kPhraseWitness;
  return found & !reading.ok;
}

// What a line that was read holds that makes it read otherwise than it
// looks: a tab, non-breaking space, soft hyphen or a character that became
// "?" that changes one of its pieces; a verdict that holds the accepted
// phrase only but for look-alikes; a line longer than a line is read.
[[nodiscard]] std::vector<Finding> CheckReadLine(const LineView& line, const LineTrace& trace,
                                                 const LineReading& reading, const TaskList& tasks);

// The task list's refusal; `taskLines` counts its non-empty lines.
[[nodiscard]] Finding TooManyTasks(std::string message, std::size_t taskLines);
[[nodiscard]] Finding EmptyTaskList();
[[nodiscard]] Finding StartTimeForm(std::string_view startTime, std::int64_t read);
[[nodiscard]] Finding EmptyProtocol();
// `line` is repeated by `count` later lines, the first of them `listed`.
[[nodiscard]] Finding RepeatedLine(std::size_t line, std::size_t count,
                                   std::span<const std::size_t> listed);

// The sentence that tells a failed run's other unreadable lines: `count` of
// them besides the failing one, the first of them `listed`.
[[nodiscard]] std::string OtherUnreadable(std::size_t count, std::span<const std::size_t> listed);

// The form of a Russian noun that goes with `n`: «1 строка», «2 строки»,
// «5 строк».
[[nodiscard]] std::u8string_view PluralForm(std::size_t n, std::u8string_view one,
                                            std::u8string_view few, std::u8string_view many);

}  // namespace wraithen
