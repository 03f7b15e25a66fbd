// Compares the standings model with the step-by-step reference on one phantom
// text: which lines are read, the participants' order, the submissions in
// time order with their attempts, and every ranked row with its cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/text_lines.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"
#include "tests/fuzz/reference_standings.h"

namespace wraithen::fuzz {

// The first way the model differs from the reference, or nothing.
inline std::optional<std::string> StandingsDisagreement(std::string_view text, bool team,
                                                        IndividualCount count) {
  // The model takes the competition type as an enum and the counting rule as an IndividualCount,
  // while the reference below takes a bool for team and a bool for whether the last result counts;
  // both are derived from the same two arguments.
  const CompetitionType type = team ? ctTeam : ctIndividual;
  const PhantomReading reading = ReadPhantoms(text, type);
  const Standings s = BuildStandings(reading.phantoms, {type, count, nullptr});
  // The reference gets kMaxLineLength so that it cuts long lines at the same length as the reader.
  // Otherwise lines and columns past the cut would differ for reasons outside the model.
  const reference::RefStandings want =
      reference::Standings(text, team, count == IndividualCount::kLast, kMaxLineLength);
  // Each check returns at its first difference, so later checks never index lists whose sizes were
  // already found to differ.
  const auto differs = [](std::string what) { return std::optional<std::string>(std::move(what)); };

  // Only the line indexes of the unread phantoms are compared, in the order the reader reports
  // them. The reasons the lines were not read are not compared.
  std::vector<std::size_t> unread;
  for (const UnreadPhantom& u : reading.unread) unread.push_back(u.line);
  if (unread != want.unreadLines) return differs("the unread lines");
  if (reading.lines != reference::PhantomTextLines(text, kMaxLineLength).size())
    return differs("the number of lines");

  // The sizes are compared first so that the loop can index both participant lists by the same p.
  if (s.participants.size() != want.participants.size()) return differs("the participants");
  for (std::size_t p = 0; p < s.participants.size(); ++p) {
    if (s.participants[p].name != want.participants[p])
      return differs("participant " + std::to_string(p));
    // This is the back link: the row that a participant names must name that same participant
    // index in turn.
    if (s.rows[s.participants[p].row].participant != p)
      return differs("the row of participant " + std::to_string(p));
  }

  if (s.submissions.size() != want.order.size()) return differs("the submissions");
  for (std::size_t k = 0; k < s.submissions.size(); ++k) {
    const Submission& sub = s.submissions[k];
    const auto& w = want.order[k];
    // A submission matches when its line, the name of its participant, the task of its column and
    // its attempt number all equal the reference's entry at the same position in time order.
    if (sub.line != w.line || s.participants[sub.participant].name != w.name ||
        s.columns[sub.column].task != w.task || sub.attempt != w.attempt)
      return differs("submission " + std::to_string(k) + " (line " + std::to_string(sub.line) +
                     ")");
  }

  if (s.rows.size() != want.rows.size()) return differs("the rows");
  for (std::size_t r = 0; r < s.rows.size(); ++r) {
    const Row& row = s.rows[r];
    const reference::RefRow& w = want.rows[r];
    const std::string at = "row " + std::to_string(r) + " (" + w.name + ")";
    if (s.ParticipantOf(row).name != w.name) return differs(at + ": its name");
    if (row.rank != w.rank) return differs(at + ": its place");
    // Team rows compare the solved count, penalty and last Ok. The reference's solved count is
    // cast to std::uint32_t for the comparison.
    if (team && (row.solved != static_cast<std::uint32_t>(w.solved) || row.penalty != w.penalty ||
                 row.lastOk != w.lastOk))
      return differs(at + ": solved, penalty or last Ok");
    // Individual rows compare only the total.
    if (!team && row.total != w.total) return differs(at + ": its total");
    // The loop below walks only the reference's cells, so this count is what catches a cell the
    // model has and the reference lacks.
    if (row.cellCount != w.cells.size()) return differs(at + ": its cells");
    for (const auto& [task, cell] : w.cells) {
      const std::string in = at + ", task " + std::to_string(task);
      // Tasks are numbered from 1 in the reference, and CellAt takes a 0-based index. Task 3, for
      // example, is looked up at index 2.
      const Cell* got = s.CellAt(row, static_cast<std::size_t>(task - 1));
      if (got == nullptr || got->submissions != cell.submissions) return differs(in);
      std::vector<std::size_t> lines;
      // SubmissionsOf yields indexes into s.submissions. They are mapped to their protocol lines
      // so that they can be compared with the reference's list of lines.
      for (const std::uint32_t k : s.SubmissionsOf(*got)) lines.push_back(s.submissions[k].line);
      if (lines != cell.lines) return differs(in + ": its submissions");
      // The Ok time is compared in whole minutes, and only for a solved cell. For example, okTime
      // 3725 seconds gives minute 62.
      if (team && (got->solved != cell.solved || got->badBefore != cell.badBefore ||
                   (cell.solved && got->okTime / 60 != cell.okMinute)))
        return differs(in + ": solved, Bad or Ok time");
      if (!team && got->score != cell.score) return differs(in + ": its result");
    }
  }
  // Every list, row and cell agreed.
  return std::nullopt;
}

}  // namespace wraithen::fuzz
