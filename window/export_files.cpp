/*
 * Turns standings into the text of a saved table or an export, and completes the file name chosen
 * for it. TableFileText and ExportText pick the writer; ExportText also turns a writer's refusal
 * into its message.
 */
#include "window/export_files.h"

#include <QFileInfo>

#include "standings/exchange.h"
#include "window/results_texts.h"

namespace wraithen {

std::string TableFileText(const Standings& standings, const ContestInfo& contest,
                          TableFileType type) {
  switch (type) {
    case TableFileType::kSrkJson:
      return StandingsSrk(standings, contest);
    case TableFileType::kCsv:
      return StandingsCsv(standings);
    case TableFileType::kHtml:
      break;
  }
  // A type outside the listed ones also ends here and gives HTML.
  return StandingsHtml(standings, contest);
}

ExportedText ExportText(const Standings& standings, const ContestInfo& contest,
                        ExportFormat format) {
  ExportedText exported;
  FindingList found;
  const ExchangeRefusal refusal = format == ExportFormat::kEventFeed
                                      ? WriteEventFeed(standings, contest, exported.text, found)
                                      : WriteGymGhosts(standings, contest, exported.text, found);
  switch (refusal) {
    case ExchangeRefusal::kNone:
      exported.findings = std::move(found.findings);
      return exported;
    case ExchangeRefusal::kIndividualCompetition:
      exported.refusal = texts::TeamOnly();
      break;
    case ExchangeRefusal::kLength:
      exported.refusal = texts::LengthTooShort();
      break;
    case ExchangeRefusal::kTimeOutOfRange:
      exported.refusal = texts::TimeOutOfRange();
      break;
  }
  // A refused export keeps no partial text and none of the writer's findings.
  exported.text.clear();
  return exported;
}

QString WithExtension(const QString& name, const QString& extension) {
  // Only the bare name is checked, so "out.d/table" with "html" gives "out.d/table.html"; an empty
  // extension leaves the name as it is.
  if (QFileInfo(name).fileName().contains(u'.') || extension.isEmpty()) return name;
  return name + u'.' + extension;
}

}  // namespace wraithen
