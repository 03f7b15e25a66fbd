// The phantom lines read back and ranked, and what that finds: the one road
// from a phantom text to its table that every front end takes.
#pragma once

#include <string_view>

#include "generation/findings.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"

namespace wraithen {

struct PhantomTable {
  PhantomReading reading;
  Standings standings;
};

// Reads `text` (Windows-1251 phantom lines) in the form of options.type and
// ranks it by `options`. The table views `text`, which must outlive it.
[[nodiscard]] PhantomTable ReadPhantomTable(std::string_view text, const StandingsOptions& options);

// Every line of `text` that `table` could not read, as an error, then the
// warnings that only the table shows.
void ReportPhantomTable(std::string_view text, const PhantomTable& table, FindingSink& sink);

}  // namespace wraithen
