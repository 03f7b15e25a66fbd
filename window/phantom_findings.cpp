/*
 * Reports a table's phantom findings: first the lines that could not be read as phantoms, then
 * what only the built standings reveal.
 */
#include "window/phantom_findings.h"

#include "standings/table_findings.h"

namespace wraithen {

void ReportTableFindings(std::string_view text, const PhantomReading& reading,
                         const Standings& standings, CompetitionType type, FindingSink& sink) {
  ReportUnreadPhantoms(reading, type, sink);
  CheckStandings(text, reading, standings, sink);
}

}  // namespace wraithen
