// Writes the srk JSON of a few fixed and random tables into a folder, each as
// NAME.json beside NAME.ranks (the place of each row, one a line, in the
// rows' order), for check_srk.py to validate against the published schema
// and to rank again from the statuses alone.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "generation/task_list.h"
#include "generation/text_lines.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"
#include "standings/writers.h"

namespace {

using namespace wraithen;

struct Sample {
  std::string name;
  CompetitionType type;
  IndividualCount count;
  std::string text;
  std::string taskText;  // empty: no task list
  std::string title;     // UTF-8
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string RandomText(std::mt19937& random, bool team, std::size_t lines) {
  static const char* const names[] = {"A_ZQ1", "B_ZQ2", "C_ZQ3", "D_ZQ4", "E_ZQ5", "F_ZQ6"};
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string name = names[random() % 6];
    const std::string task = std::to_string(1 + random() % 5);
    const auto seconds = static_cast<int>(random() % 6) * 600 + static_cast<int>(random() % 2) * 30;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    if (team) {
      text += std::string(time) + "," + name + ",---,---," + task + "," +
              (random() % 3 == 0 ? "Ok" : "Bad") + ",0\r\n";
    } else {
      text += name + ",---,---," + task + "," + std::to_string(random() % 4 * 25) + "\r\n";
    }
  }
  return text;
}

bool Write(const std::string& folder, const Sample& sample) {
  const PhantomReading reading = ReadPhantoms(sample.text, sample.type);
  TaskList tasks;
  const bool listed = !sample.taskText.empty();
  if (listed && RebuildTaskList(tasks, SplitLines(sample.taskText))) return false;
  const Standings standings =
      BuildStandings(reading.phantoms, {sample.type, sample.count, listed ? &tasks : nullptr});
  ContestInfo contest;
  contest.title = sample.title;
  contest.year = 2026;
  contest.month = 12;
  contest.day = 31;
  contest.startSeconds = 24 * 3600 + 30 * 60;  // past midnight: the next day, a new year
  contest.utcOffsetMinutes = 180;
  contest.lengthMinutes = DefaultLengthMinutes(standings);
  std::ofstream json(folder + "/" + sample.name + ".json", std::ios::binary);
  json << StandingsSrk(standings, contest);
  std::ofstream ranks(folder + "/" + sample.name + ".ranks", std::ios::binary);
  for (const Row& row : standings.rows) ranks << row.rank << '\n';
  return json.good() && ranks.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: srk_samples FOLDER\n";
    return 2;
  }
  std::vector<Sample> samples = {
      {"team_worked_example", ctTeam, IndividualCount::kBest,
       Lines({"01:02:31,Sidorova_ZQ21,---,---,1,Ok,100", "00:40:00,Sidorova_ZQ21,---,---,1,Bad,0",
              "00:12:05,Petrov_ZQ17,---,---,2,Ok,10"}),
       "Sum\r\nMax\r\n", "ZQ"},
      // Names and a title that JSON must escape: quotes, backslashes, control
      // characters, markup, line and paragraph separators, a right-to-left
      // override.
      {"team_names_to_escape", ctTeam, IndividualCount::kBest,
       Lines({"00:01:00,\"q\"\\_ZQ1,---,---,1,Ok,", "00:02:00,<script>x</script>_ZQ2,---,---,1,Ok,",
              "00:03:00,a,b\x01\t\x7f\x98_ZQ3,---,---,2,Bad,",
              "00:04:00,\xe2\x80\xae\xc8\xec\xff_ZQ4,---,---,3,Ok,"}),
       "", "\xe2\x80\xae\"title\"\\ \xe2\x80\xa8\xe2\x80\xa9 \x01 \xff end"},
      // Equal solved and penalty, told apart by the last accepted time; and
      // rows equal in everything.
      {"team_ties", ctTeam, IndividualCount::kBest,
       Lines({"00:30:00,Late,---,---,1,Ok,", "00:50:00,Late,---,---,2,Ok,",
              "00:40:00,Early,---,---,1,Ok,", "00:40:00,Early,---,---,2,Ok,",
              "00:30:00,Same,---,---,1,Ok,", "00:50:00,Same,---,---,2,Ok,",
              "00:10:00,None,---,---,3,Bad,", "00:10:00,Zero,---,---,3,Bad,"}),
       "Sum\r\nMax\r\n", "ties"},
      {"individual_best", ctIndividual, IndividualCount::kBest,
       Lines({"A,---,---,1,30", "A,---,---,1,70", "B,---,---,2,100", "C,---,---,1,",
              "D,---,---,2,70"}),
       "Sum\r\nMax\r\n", "olympiad"},
      {"individual_last", ctIndividual, IndividualCount::kLast,
       Lines({"A,---,---,1,30", "A,---,---,1,70", "B,---,---,2,30"}), "", "olympiad"},
      {"team_empty", ctTeam, IndividualCount::kBest, "", "Sum\r\n", ""},
  };
  std::mt19937 random(3);
  for (int k = 0; k < 20; ++k) {
    const bool team = k % 4 != 3;
    samples.push_back({"random_" + std::to_string(k), team ? ctTeam : ctIndividual,
                       k % 2 ? IndividualCount::kLast : IndividualCount::kBest,
                       RandomText(random, team, 1 + random() % 80), "", "random"});
  }
  for (const Sample& sample : samples) {
    if (!Write(argv[1], sample)) {
      std::cerr << "cannot write " << sample.name << "\n";
      return 1;
    }
  }
  return 0;
}
