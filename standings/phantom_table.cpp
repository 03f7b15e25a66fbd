/*
 * Reads phantom lines in the competition's form and ranks them. The report first lists unread
 * lines, then the table's warnings, and takes the same text the table was read from.
 */
#include "standings/phantom_table.h"

#include "standings/table_findings.h"

namespace wraithen {

PhantomTable ReadPhantomTable(std::string_view text, const StandingsOptions& options) {
  PhantomTable table;
  table.reading = ReadPhantoms(text, options.type);
  // Only the lines read as phantoms are ranked.
  table.standings = BuildStandings(table.reading.phantoms, options);
  return table;
}

void ReportPhantomTable(std::string_view text, const PhantomTable& table, FindingSink& sink) {
  ReportUnreadPhantoms(table.reading, table.standings.type, sink);
  CheckStandings(text, table.reading, table.standings, sink);
}

}  // namespace wraithen
