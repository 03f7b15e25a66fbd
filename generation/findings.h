// What a run found besides its phantom lines: why a line cannot be read, and
// where a line is read otherwise than it looks. Findings never change what is
// read; they only say how it was read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wraithen {

enum class Severity { kError, kWarning };

enum class FindingKind {
  // A protocol line that cannot be read: the run's three failures.
  kEarlyLine,
  kUnknownCourse,
  kUnknownTask,
  // The task list has no room left.
  kTooManyTasks,
  // A tab, non-breaking space, soft hyphen or a character that became "?"
  // changes a piece of a line that is read.
  kLookAlike,
  // The verdict holds the accepted phrase only up to such a character.
  kVerdictCut,
  // The start time is not written as hours:minutes[:seconds] in digits.
  kStartTimeForm,
  kEmptyProtocol,
  // A protocol line identical to an earlier one.
  kRepeatedLine,
};

struct Finding {
  Severity severity = Severity::kWarning;
  FindingKind kind = FindingKind::kLookAlike;
  // The protocol line it is about, counted from 0 as the messages count;
  // nothing for the start time, the task list or the protocol as a whole.
  std::optional<std::size_t> line;
  // Where in that line the reading went wrong, counted in characters of the
  // line as it stands, from 1; 0 when it is about no one place.
  std::size_t column = 0;
  // For an error, the run's own message, exactly as the run gives it.
  std::string message;
  // Sentences that say what was read, Windows-1251.
  std::vector<std::string> explanation;

  bool operator==(const Finding&) const = default;

  // The message and the explanation on one line, as tools print a finding.
  [[nodiscard]] std::string Text() const;
};

// Takes findings as a run makes them. Errors and look-alike warnings come in
// protocol order; repeated lines and the protocol's own warnings may follow.
class FindingSink {
 public:
  virtual ~FindingSink() = default;
  virtual void Add(Finding finding) = 0;
};

// Keeps every finding.
class FindingList : public FindingSink {
 public:
  void Add(Finding finding) override { findings.push_back(std::move(finding)); }
  std::vector<Finding> findings;
};

}  // namespace wraithen
