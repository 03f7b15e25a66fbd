#include "batch/findings_output.h"

#include <algorithm>
#include <ostream>

#include "io/cp1251.h"

namespace wraithen {

std::string FindingLine(std::string_view file, const Finding& finding) {
  const std::size_t line = finding.line ? *finding.line + 1 : 1;
  const std::size_t column = std::max<std::size_t>(finding.column, 1);
  std::string text(file);
  text += ':' + std::to_string(line) + ':' + std::to_string(column) + ": ";
  // The two words stay English in every language: tools match them.
  switch (finding.severity()) {
    case Severity::kError:
      text += "error: ";
      break;
    case Severity::kWarning:
      text += "warning: ";
      break;
    case Severity::kNote:
      text += "note: ";
      break;
  }
  text += FromCp1251(finding.Text()).toStdString();
  return text;
}

void PrintFindings(std::ostream& out, std::string_view file, std::vector<Finding> findings,
                   bool warningsOnly) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.line.value_or(0) < b.line.value_or(0);
  });
  for (const Finding& finding : findings) {
    if (warningsOnly && finding.severity() == Severity::kError) continue;
    out << FindingLine(file, finding) << '\n';
  }
}

}  // namespace wraithen
