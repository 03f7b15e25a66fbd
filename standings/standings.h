// The standings that phantom lines make: one model that every view and export
// of the table reads.
//
// Team competitions follow the ICPC rules. Per participant and task the
// submissions are taken in time order; a task is solved at its first Ok; its
// penalty is the first Ok's time in whole minutes (rounded down) plus 20
// minutes for each Bad before it; submissions after the first Ok do not
// count. Rows are ranked by solved tasks (more first), then penalty (less
// first), then the time of the last counted Ok in whole minutes (earlier
// first); rows still equal share a rank and are listed by name.
//
// Individual competitions count per participant and task the best result (or,
// as an option, the result of the last submission); the total is their sum;
// equal totals share a rank and are listed by name.
//
// Time order: by the phantom's time, and at equal times the later phantom
// line first, since the generator writes the lines of each run in reverse
// protocol order. Individual phantoms carry no time, so their order is the
// reverse of the phantom lines' order: the first line is the last
// submission. (With several runs appended, the individual form cannot tell
// which run came later; the lines of each run keep their order.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generation/competition_type.h"
#include "generation/task_list.h"
#include "standings/phantom_reader.h"

namespace wraithen {

// Which submission of a task an individual competition counts.
enum class IndividualCount : std::uint8_t {
  // The best result of all the participant's submissions on the task.
  kBest,
  // The result of the participant's last submission on the task.
  kLast,
};

struct StandingsOptions {
  // ctTeam: the ICPC rules; any other type: the individual rules.
  CompetitionType type = ctTeam;
  IndividualCount count = IndividualCount::kBest;
  // The task list, which names the columns; nullptr when only phantoms are at
  // hand. Read while the standings are built, not kept.
  const TaskList* tasks = nullptr;
};

// A participant: one name as written, wherever it stands.
struct Participant {
  // The name as written in the phantom lines, a view into the phantom text.
  std::string_view name;
  // The index of the participant's row in Standings::rows.
  std::size_t row = 0;
};

// A task column.
struct TaskColumn {
  // The task's number, as the phantoms write it.
  int task = 0;
  // The task's name from the task list (Windows-1251); empty without a list
  // or for a number beyond it.
  std::string name;
  // The number is beyond the task list given (never set without a list).
  bool beyondList = false;
};

// One phantom as a submission.
struct Submission {
  // The phantom line's index in the text, from 0.
  std::size_t line = 0;
  // Team: seconds since the start. Individual: 0.
  std::int64_t time = 0;
  // The result's value (Phantom::score).
  std::int64_t score = 0;
  // The result digits as written, a view into the phantom text.
  std::string_view result;
  // Index into Standings::participants.
  std::uint32_t participant = 0;
  // Index into Standings::columns.
  std::uint32_t column = 0;
  // The submission's number among its participant's submissions on its task,
  // in time order, from 1.
  std::uint32_t attempt = 0;
  // Team: the verdict is Ok. Individual: false.
  bool ok = false;
  // Team: a submission after the first Ok of its task, which does not count.
  // Individual: false.
  bool afterFirstOk = false;
};

// One participant's submissions on one task; only tasks with a submission
// have a cell.
struct Cell {
  // Index into Standings::columns.
  std::uint32_t column = 0;
  // The cell's submissions are Standings::cellSubmissions[first, first +
  // submissions), in time order.
  std::uint32_t first = 0;
  // How many submissions the participant made on the task, counted or not.
  std::uint32_t submissions = 0;
  // Team: the task is solved (an Ok among the submissions).
  bool solved = false;
  // Team: the Bad submissions before the first Ok; all of them when the task
  // is not solved.
  std::uint32_t badBefore = 0;
  // Team, solved: the first Ok's time in seconds since the start.
  std::int64_t okTime = 0;
  // Individual: the counted result (the best one, or the last submission's).
  std::int64_t score = 0;
  // Individual: index into Standings::submissions of the counted submission.
  std::uint32_t counted = 0;
};

// A participant's row of the table.
struct Row {
  // Index into Standings::participants.
  std::uint32_t participant = 0;
  // The place, from 1; equal rows share it, and the next row's place counts
  // every row above it.
  std::size_t rank = 1;
  // The row's cells are Standings::cells[firstCell, firstCell + cellCount),
  // by column.
  std::uint32_t firstCell = 0;
  std::uint32_t cellCount = 0;
  // Team: solved tasks.
  std::uint32_t solved = 0;
  // Team: the penalty in minutes.
  std::int64_t penalty = 0;
  // Team: the last counted Ok's time in whole minutes; 0 when none is solved.
  std::int64_t lastOk = 0;
  // Individual: the sum of the counted results.
  std::int64_t total = 0;
};

struct Standings {
  // ctTeam or ctIndividual, from the options.
  CompetitionType type = ctTeam;
  IndividualCount count = IndividualCount::kBest;
  // Every participant, with a stable index: in order of first appearance in
  // time order.
  std::vector<Participant> participants;
  // The task columns: the task list's tasks in its order, then the numbers
  // beyond it that the phantoms use, ascending. Without a task list, every
  // number from 1 to the largest one used.
  std::vector<TaskColumn> columns;
  // Every phantom as a submission, in time order.
  std::vector<Submission> submissions;
  // The rows, ranked: best first.
  std::vector<Row> rows;
  // The cells of every row, each row's together and by column (reached
  // through CellsOf; the rows' groups stand in participant order).
  std::vector<Cell> cells;
  // Indices into `submissions`, each cell's together and in time order
  // (reached through SubmissionsOf).
  std::vector<std::uint32_t> cellSubmissions;

  // The non-empty cells of `row`, by column.
  [[nodiscard]] std::span<const Cell> CellsOf(const Row& row) const;
  // The cell of `row` in column `column`, or nullptr when it is empty.
  [[nodiscard]] const Cell* CellAt(const Row& row, std::size_t column) const;
  // Indices into `submissions` of the cell's submissions, in time order.
  [[nodiscard]] std::span<const std::uint32_t> SubmissionsOf(const Cell& cell) const;
  // The participant of `row`.
  [[nodiscard]] const Participant& ParticipantOf(const Row& row) const {
    return participants[row.participant];
  }
};

// The standings of `phantoms` (as ReadPhantoms gives them, of the form
// options.type names). The standings view the phantoms' text.
[[nodiscard]] Standings BuildStandings(std::span<const Phantom> phantoms,
                                       const StandingsOptions& options);

// --- what the views show -------------------------------------------------------

// How a view's text is encoded.
enum class TextForm : std::uint8_t {
  // UTF-8, for the exchange formats and the window: "−" is U+2212.
  kUtf8,
  // Windows-1251, for the logic's own texts: "−" is written "-", which the
  // code page has instead.
  kCp1251,
};

// Whole minutes as h:mm, with all the hours' digits ("1:05", "123:00").
[[nodiscard]] std::string HoursMinutes(std::int64_t minutes);

// The cell's mark: team "+" or "+N" (N Bad before the Ok) when solved, "−N"
// when not; individual the counted result. Empty for no cell.
[[nodiscard]] std::string CellMark(const Cell* cell, CompetitionType type, TextForm form);

// The line under the mark: team the first Ok's time as h:mm when solved;
// individual the number of submissions; else empty.
[[nodiscard]] std::string CellNote(const Cell* cell, CompetitionType type);

// The one line that says which rules ranked the table, in UTF-8.
[[nodiscard]] std::string_view RulesLine(CompetitionType type, IndividualCount count);

// The contest's length for the exchange formats when none is given: the last
// submission's time rounded up to the whole hour, in minutes; one hour when
// no submission is later than the start.
[[nodiscard]] std::int64_t DefaultLengthMinutes(const Standings& standings);

}  // namespace wraithen
