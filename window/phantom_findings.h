// The findings about the phantom lines that the table shows, and how the
// findings panel lists them.
#pragma once

#include <string_view>
#include <vector>

#include "generation/findings.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"
#include "window/findings_panel.h"
#include "window/memo.h"

namespace wraithen {

// What reading `text` in the form of `type` found: the lines that are not
// phantom lines, and what only the standings built from them show.
void ReportTableFindings(std::string_view text, const PhantomReading& reading,
                         const Standings& standings, CompetitionType type, FindingSink& sink);

// The panel's entries for findings about the phantom lines (the first
// `shown` of them, then how many more there are), and the marks of their
// lines in the phantoms memo.
std::vector<FindingsPanel::Entry> PhantomPanelEntries(const std::vector<Finding>& findings,
                                                      std::vector<Memo::LineMark>& marks);

}  // namespace wraithen
