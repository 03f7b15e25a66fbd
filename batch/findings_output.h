// How the batch command prints what a run found: one finding a line, in the
// form that editors and CI read from compilers.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "generation/findings.h"

namespace wraithen {

// "FILE:LINE:COLUMN: error: TEXT" or "... warning: TEXT", in UTF-8, without a
// line end. LINE and COLUMN count from 1; a finding about no one line (the
// protocol as a whole, the task list) stands at 1:1 of its file.
[[nodiscard]] std::string FindingLine(std::string_view file, const Finding& finding);

// Writes each of `findings` (warnings only, with `warningsOnly`) on a line of
// its own, in the order of the lines they are about.
void PrintFindings(std::ostream& out, std::string_view file, std::vector<Finding> findings,
                   bool warningsOnly = false);

}  // namespace wraithen
