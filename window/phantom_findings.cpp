#include "window/phantom_findings.h"

#include <algorithm>

#include "io/cp1251.h"
#include "standings/table_findings.h"
#include "window/findings_texts.h"

namespace wraithen {

void ReportTableFindings(std::string_view text, const PhantomReading& reading,
                         const Standings& standings, CompetitionType type, FindingSink& sink) {
  ReportUnreadPhantoms(reading, type, sink);
  CheckStandings(text, reading, standings, sink);
}

std::vector<FindingsPanel::Entry> PhantomPanelEntries(const std::vector<Finding>& findings,
                                                      std::vector<Memo::LineMark>& marks) {
  // As many as the panel lists of the protocol's.
  constexpr std::size_t kShown = 1000;
  std::vector<FindingsPanel::Entry> entries;
  marks.clear();
  for (const Finding& finding : findings) {
    if (entries.size() == kShown) break;
    FindingsPanel::Entry entry;
    entry.error = finding.severity() == Severity::kError;
    entry.column = static_cast<int>(std::max<std::size_t>(finding.column, 1));
    entry.text = FromCp1251(finding.Text());
    if (finding.line) {
      entry.line = static_cast<int>(*finding.line);
      // An error names its line itself, as the protocol's do.
      if (!entry.error)
        entry.text = texts::OnLine(static_cast<qsizetype>(*finding.line), entry.text);
      marks.push_back({*entry.line, entry.error});
    }
    entries.push_back(std::move(entry));
  }
  if (findings.size() > kShown)
    entries.push_back({false, std::nullopt, 1,
                       texts::MoreFindings(static_cast<qsizetype>(findings.size() - kShown))});
  std::sort(marks.begin(), marks.end(), [](const Memo::LineMark& a, const Memo::LineMark& b) {
    return a.line != b.line ? a.line < b.line : a.error > b.error;
  });
  marks.erase(std::unique(marks.begin(), marks.end(),
                          [](const Memo::LineMark& a, const Memo::LineMark& b) {
                            return a.line == b.line;
                          }),
              marks.end());
  return entries;
}

}  // namespace wraithen
