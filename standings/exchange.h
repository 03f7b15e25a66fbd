// The standings as the field's exchange formats, for team competitions:
//   - Codeforces Gym ghosts (.dat), which replay the contest as a virtual one:
//     one directive a line (@contest, @contlen, @problems, @teams,
//     @submissions, then @p per task, @t per participant and @s per
//     submission in time order);
//   - the ICPC Contest API event feed (NDJSON, version 2023-06), which the
//     ICPC tools read: contest, judgement types, the one language, problems,
//     teams, each submission followed by its judgement, and the state last.
// The phantoms tell only whether a submission passed, so the verdicts are the
// formats' generic pair: OK and RJ in the Gym, AC and RE in the feed.
//
// Each writer gives the whole file's text in UTF-8 without a byte order mark,
// LF line ends, and reports what the format could not hold as it stands:
// a name or title whose characters had to change (Gym), a submission later
// than the contest's length (both; it is still written). The front ends
// write the file and show the findings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "generation/findings.h"
#include "standings/standings.h"
#include "standings/writers.h"

namespace wraithen {

// Why an exchange format was not written. The front ends turn a refusal into
// their own message (the batch: exit 2).
enum class ExchangeRefusal : std::uint8_t {
  // Written.
  kNone,
  // The standings are an individual competition's: "these formats take team
  // competitions". Neither format has a place for an olympiad's results, so
  // no mapping is invented.
  kIndividualCompetition,
  // The contest's length is below one minute.
  kLength,
  // Event feed only: the contest's date is not a calendar date, its offset
  // from UTC is beyond 18 hours, or a time the feed holds (the start, a
  // submission, the end) falls outside the years 1000 to 2999, which the
  // format's timestamps hold.
  kTimeOutOfRange,
};

// The Gym ghosts of `standings` into `out` (its old contents replaced):
//   @contest "TITLE"              the title, quoted
//   @contlen MINUTES              contest.lengthMinutes
//   @problems N, @teams N, @submissions N
//   @p LABEL,NAME,20,0            per task column, labels A, B, ..., Z, AA, ...
//   @t ID,0,1,"NAME"              per participant, ids from 1 in order of
//                                 first appearance in time order
//   @s TEAM,LABEL,ATTEMPT,SECONDS,OK|RJ   per submission in time order
// The format has no escapes: in the title and the names a double quote
// becomes an apostrophe and a line break or another control character a
// blank; in a task's name, which is not quoted, a comma also becomes a
// semicolon. Each changed text is a kTextChangedForFormat finding. On a
// refusal `out` and `findings` are left as they were.
[[nodiscard]] ExchangeRefusal WriteGymGhosts(const Standings& standings, const ContestInfo& contest,
                                             std::string& out, FindingSink& findings);

// The event feed of `standings` into `out` (its old contents replaced), one
// event a line, {"type": ..., "id": ..., "data": {...}}:
//   contest            id null; data: id "contest-YYYY-MM-DD", name, duration,
//                      scoreboard_type "pass-fail", penalty_time 20, start_time
//   judgement-types    AC "Accepted" (solved, no penalty), RE "Rejected" (not
//                      solved, penalty)
//   languages          "unknown" (the phantoms name none)
//   problems           id and label A, B, ..., name, ordinal from 1,
//                      test_data_count 0
//   teams              id and label "1", "2", ... as in the Gym, name
//   submissions, judgements   per submission in time order, ids "1", "2", ...;
//                      the judgement starts and ends at the submission's time
//   state              id null; started, ended (the start plus the length),
//                      finalized and end_of_updates one and two seconds after
//                      the later of the end and the last submission
// Times are ISO 8601 with milliseconds and the offset
// ("2026-12-17T09:00:00.000+03:00"), contest times h:mm:ss.000. Names are
// escaped as JSON strings, so nothing changes but invalid UTF-8 in the title
// (U+FFFD, a finding). On a refusal `out` and `findings` are left as they
// were.
[[nodiscard]] ExchangeRefusal WriteEventFeed(const Standings& standings, const ContestInfo& contest,
                                             std::string& out, FindingSink& findings);

// The label of the task column with index `column` (from 0): A to Z, then
// AA, AB, ..., as both formats and the field's standings head them.
[[nodiscard]] std::string ColumnLabel(std::size_t column);

}  // namespace wraithen
