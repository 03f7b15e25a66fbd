// What a run found besides its phantom lines: why a line cannot be read, and
// where a line is read otherwise than it looks. Findings never change what is
// read; they only say how it was read.
//
// Every kind of finding is one row of kFindingKinds, as compilers keep their
// diagnostics in one table: its severity, what it is about, whether it names
// a line, its stable name, and for a protocol line that cannot be read the
// run's message ending and the reading's failure it stands for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generation/phrases.h"
#include "generation/protocol_line.h"

namespace wraithen {

// kNote is for findings that are facts alone (how a file was read), which
// change nothing and ask for nothing.
enum class Severity { kError, kWarning, kNote };

// What a finding is about: the input a front end names it by (the memo or
// field in the window, the file in the batch command).
enum class Subject {
  kProtocol,
  kTaskList,
  kStartTime,
  // The phantom lines: the phantoms memo, a phantom file read back, or the
  // phantom output of a run.
  kPhantoms,
};

enum class FindingKind : std::uint8_t {
  // A protocol line that cannot be read: the run's three failures.
  kEarlyLine,
  kUnknownCourse,
  kUnknownTask,
  // The task list has no room left.
  kTooManyTasks,
  // The task list has no task, so no protocol line can name one.
  kEmptyTaskList,
  // A tab, non-breaking space, soft hyphen, look-alike letter or a character
  // that became "?" changes a piece of a line that is read.
  kLookAlike,
  // The verdict holds the accepted phrase only up to such a character.
  kVerdictCut,
  // A line longer than a line is read with: only its front was read.
  kLongLine,
  // The start time is not written as hours:minutes[:seconds] in digits.
  kStartTimeForm,
  kEmptyProtocol,
  // A protocol line identical to an earlier one.
  kRepeatedLine,
  // How an input file was read, where its encoding was guessed.
  kInputEncoding,
  // The phantoms already ended with the lines just added.
  kAddedAgain,
  // The phantom lines as the standings read them back.
  kNotPhantomLine,
  kSplitParticipant,
  kAfterSolved,
  kTimeBackwards,
  kTaskBeyondList,
  // What an exchange format cannot hold as it stands.
  kTextChangedForFormat,
  kAfterContestEnd,
};

struct FindingKindInfo {
  FindingKind kind;
  // A stable name in the manner of compilers' warning names, for people and
  // scripts that tell kinds apart; never shown in place of the texts.
  std::string_view name;
  Severity severity;
  // What a finding of the kind is about unless it says otherwise (an
  // encoding note is about whichever file it was).
  Subject subject;
  // Whether a finding of the kind points at one line of its subject.
  bool namesLine;
  // For a protocol line that cannot be read: the reading's failure and the
  // ending of the run's message (Windows-1251); kNone and empty otherwise.
  LineFailure failure = LineFailure::kNone;
  std::string_view ending = {};
};

// clang-format off
inline constexpr std::array kFindingKinds = {
    FindingKindInfo{FindingKind::kEarlyLine, "early-line", Severity::kError, Subject::kProtocol, true, LineFailure::kEarly, EarlyLineEnding},
    FindingKindInfo{FindingKind::kUnknownCourse, "unknown-course", Severity::kError, Subject::kProtocol, true, LineFailure::kUnknownCourse, UnknownCourseEnding},
    FindingKindInfo{FindingKind::kUnknownTask, "unknown-task", Severity::kError, Subject::kProtocol, true, LineFailure::kUnknownTask, UnknownTaskEnding},
    FindingKindInfo{FindingKind::kTooManyTasks, "too-many-tasks", Severity::kError, Subject::kTaskList, false},
    FindingKindInfo{FindingKind::kEmptyTaskList, "empty-task-list", Severity::kError, Subject::kTaskList, false},
    FindingKindInfo{FindingKind::kLookAlike, "look-alike", Severity::kWarning, Subject::kProtocol, true},
    FindingKindInfo{FindingKind::kVerdictCut, "verdict-cut", Severity::kWarning, Subject::kProtocol, true},
    FindingKindInfo{FindingKind::kLongLine, "long-line", Severity::kWarning, Subject::kProtocol, true},
    FindingKindInfo{FindingKind::kStartTimeForm, "start-time-form", Severity::kWarning, Subject::kStartTime, false},
    FindingKindInfo{FindingKind::kEmptyProtocol, "empty-protocol", Severity::kWarning, Subject::kProtocol, false},
    FindingKindInfo{FindingKind::kRepeatedLine, "repeated-line", Severity::kWarning, Subject::kProtocol, true},
    FindingKindInfo{FindingKind::kInputEncoding, "input-encoding", Severity::kNote, Subject::kProtocol, false},
    FindingKindInfo{FindingKind::kAddedAgain, "added-again", Severity::kWarning, Subject::kPhantoms, false},
    FindingKindInfo{FindingKind::kNotPhantomLine, "not-phantom-line", Severity::kError, Subject::kPhantoms, true},
    FindingKindInfo{FindingKind::kSplitParticipant, "split-participant", Severity::kWarning, Subject::kPhantoms, true},
    FindingKindInfo{FindingKind::kAfterSolved, "after-solved", Severity::kWarning, Subject::kPhantoms, true},
    FindingKindInfo{FindingKind::kTimeBackwards, "time-backwards", Severity::kWarning, Subject::kPhantoms, true},
    FindingKindInfo{FindingKind::kTaskBeyondList, "task-beyond-list", Severity::kWarning, Subject::kPhantoms, true},
    FindingKindInfo{FindingKind::kTextChangedForFormat, "text-changed-for-format", Severity::kWarning, Subject::kPhantoms, false},
    FindingKindInfo{FindingKind::kAfterContestEnd, "after-contest-end", Severity::kWarning, Subject::kPhantoms, true},
};
// clang-format on

// Row k of the table is the kind numbered k, so that looking one up is an index.
static_assert([] {
  for (std::size_t k = 0; k < kFindingKinds.size(); ++k) {
    if (static_cast<std::size_t>(kFindingKinds[k].kind) != k) return false;
  }
  return true;
}());

constexpr const FindingKindInfo& KindInfo(FindingKind kind) {
  return kFindingKinds[static_cast<std::size_t>(kind)];
}

// The kind a failure of the reading is reported as; kNone has none.
constexpr std::optional<FindingKind> KindOf(LineFailure failure) {
  if (failure == LineFailure::kNone) return std::nullopt;
  for (const FindingKindInfo& info : kFindingKinds) {
    if (info.failure == failure) return info.kind;
  }
  return std::nullopt;
}

// A fact that stands below a finding, with its own place when it has one, as
// compilers' notes do.
struct FindingNote {
  explicit FindingNote(std::string noteText, std::size_t noteColumn = 0,
                       std::optional<std::size_t> noteLine = std::nullopt)
      : text(std::move(noteText)), column(noteColumn), line(noteLine) {}

  std::string text;  // a sentence, Windows-1251
  // The column (from 1) in the finding's line, or in `line` when the note
  // points at another line; 0 when it names no one place.
  std::size_t column = 0;
  // Another line of the subject (from 0) the note is about, such as the
  // earlier line that a line repeats; nothing for the finding's own line.
  std::optional<std::size_t> line;

  bool operator==(const FindingNote&) const = default;
};

struct Finding {
  // A finding is always made as one kind: there is no default.
  explicit Finding(FindingKind findingKind)
      : kind(findingKind), subject(KindInfo(findingKind).subject) {}

  FindingKind kind;
  Subject subject;
  // The line of the subject it is about, counted from 0 as the messages count;
  // nothing when it names no line.
  std::optional<std::size_t> line;
  // Where in that line it is, counted in characters of the line as it stands,
  // from 1; 0 when it is about no one place.
  std::size_t column = 0;
  // What it says first: for a line that cannot be read the run's own message,
  // exactly as the run gives it; else the finding's own sentence.
  // Windows-1251.
  std::string message;
  // The facts below it.
  std::vector<FindingNote> notes;

  Severity severity() const { return KindInfo(kind).severity; }

  bool operator==(const Finding&) const = default;

  // The message and its notes on one line, as the window lists a finding;
  // notes that point at another line, which the message names, are left
  // out.
  [[nodiscard]] std::string Text() const;
  // The notes' sentences alone, as they stand below a message.
  [[nodiscard]] std::vector<std::string> NoteTexts() const;
};

// Takes findings as a run makes them. Errors and look-alike warnings come in
// protocol order; repeated lines and the protocol's own warnings may follow.
class FindingSink {
 public:
  virtual ~FindingSink() = default;
  virtual void Add(Finding finding) = 0;
  // Whether the next finding of `kind` is wanted as made. A sink that lists
  // only the first findings and counts the rest says no, and the run spares
  // making a line's explanation that nobody would read (on 50 MB of broken
  // lines, most of the window's Generate): it calls Count instead of Add.
  // A run may still Add a finding the sink would count.
  [[nodiscard]] virtual bool WantsInFull(FindingKind /*kind*/) const { return true; }
  virtual void Count(FindingKind /*kind*/) {}
};

// Keeps every finding.
class FindingList : public FindingSink {
 public:
  void Add(Finding finding) override { findings.push_back(std::move(finding)); }
  std::vector<Finding> findings;
};

}  // namespace wraithen
