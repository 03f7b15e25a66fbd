// The standings of a phantom file as a whole process, to set beside
// `batch_floor TASKS PROTOCOL` (the generation of those phantoms as a whole
// process): the same start-up (QtCore), the file mapped as the batch maps
// it, and the work done once on fresh memory, page faults and all.
//   standings_run TASKS PHANTOMS          read, ranked and checked for the
//                                         table's findings; prints the rows
//                                         and findings counted
//   standings_run --gym TASKS PHANTOMS    read, ranked, and the Gym ghosts
//   standings_run --feed TASKS PHANTOMS   read, ranked, and the event feed
//                                         written to standard output
#include <QFile>
#include <QString>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "generation/findings.h"
#include "generation/task_list.h"
#include "generation/text_lines.h"
#include "standings/exchange.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"
#include "standings/table_findings.h"

namespace {

// The file's bytes, mapped as the batch maps them; empty when it cannot be.
std::string_view Map(QFile& file) {
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return {};
  const uchar* mapped = file.map(0, file.size());
  if (!mapped) return {};
  return {reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(file.size())};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace wraithen;
  const std::string_view mode = argc == 4 ? argv[1] : "";
  if (argc != 3 && !(argc == 4 && (mode == "--gym" || mode == "--feed"))) {
    std::fprintf(stderr, "usage: standings_run [--gym|--feed] TASKS PHANTOMS\n");
    return 2;
  }
  QFile taskFile(QString::fromLocal8Bit(argv[argc - 2]));
  QFile phantomFile(QString::fromLocal8Bit(argv[argc - 1]));
  const std::string_view taskText = Map(taskFile);
  const std::string_view phantoms = Map(phantomFile);
  if (taskText.empty() || phantoms.empty()) return 1;
  TaskList tasks;
  if (BuildTaskList(tasks, SplitLines(taskText))) return 1;

  const PhantomReading reading = ReadPhantoms(phantoms, ctTeam);
  const Standings standings =
      BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &tasks});
  if (mode.empty()) {
    FindingList findings;
    ReportUnreadPhantoms(reading, ctTeam, findings);
    CheckStandings(phantoms, reading, standings, findings);
    std::printf("rows %zu, findings %zu\n", standings.rows.size(), findings.findings.size());
    return 0;
  }
  ContestInfo contest;
  contest.title = "Bench";
  contest.year = 2026;
  contest.month = 12;
  contest.day = 17;
  contest.startSeconds = 9 * 3600;
  contest.utcOffsetMinutes = 180;
  contest.lengthMinutes = DefaultLengthMinutes(standings);
  std::string out;
  FindingList findings;
  const ExchangeRefusal refusal = mode == "--gym"
                                      ? WriteGymGhosts(standings, contest, out, findings)
                                      : WriteEventFeed(standings, contest, out, findings);
  if (refusal != ExchangeRefusal::kNone) return 1;
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  std::cout.flush();
  return std::cout ? 0 : 1;
}
