// The findings about the phantom lines that the table shows.
#pragma once

#include <string_view>
#include <vector>

#include "generation/findings.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"

namespace wraithen {

// What reading `text` in the form of `type` found: the lines that are not
// phantom lines, and what only the standings built from them show.
void ReportTableFindings(std::string_view text, const PhantomReading& reading,
                         const Standings& standings, CompetitionType type, FindingSink& sink);

}  // namespace wraithen
