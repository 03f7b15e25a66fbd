// What reading the phantom lines back finds: the lines that are not phantom
// lines (errors), and what only the table shows (warnings, which never change
// it): one participant likely split in two rows by look-alike letters, case
// or blanks; submissions after a task's first Ok; a time that goes backwards
// within one run; a task beyond the task list. Lines are the phantom lines'
// indices from 0; columns count the line's characters from 1.
#pragma once

#include <cstddef>
#include <string_view>

#include "generation/findings.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"

namespace wraithen {

// How many places where the time goes backwards are listed one by one; the
// first of them says how many more there are.
inline constexpr std::size_t kListedTimesBackwards = 10;

// Every unread line of `reading` (the text read in the form of `type`) as an
// error, in line order.
void ReportUnreadPhantoms(const PhantomReading& reading, CompetitionType type, FindingSink& sink);

// The warnings that `standings`, built from `reading` of `text`, shows.
void CheckStandings(std::string_view text, const PhantomReading& reading,
                    const Standings& standings, FindingSink& sink);

}  // namespace wraithen
