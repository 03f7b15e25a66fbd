// Writes event feeds for the schema check (validate_event_feed.py): a small
// contest with a quoted, Cyrillic name, escapes and a late submission, and
// random contests across midnight, time zones and many tasks.
//   event_feed_sample DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "generation/russian_text.h"
#include "standings/exchange.h"

namespace {

using namespace wraithen;

// Reads `phantoms` with ctTeam, builds standings for ctTeam from the phantoms read and writes the
// event feed to `path`. Any unread line, or any refusal from WriteEventFeed, leaves the file
// unwritten and returns false.
bool Write(const std::string& path, const std::string& phantoms, const ContestInfo& contest) {
  const PhantomReading reading = ReadPhantoms(phantoms, ctTeam);
  const Standings standings = BuildStandings(reading.phantoms, {ctTeam});
  std::string feed;
  FindingList findings;
  if (!reading.unread.empty() ||
      WriteEventFeed(standings, contest, feed, findings) != ExchangeRefusal::kNone) {
    std::fprintf(stderr, "%s: not written\n", path.c_str());
    return false;
  }
  std::ofstream file(path, std::ios::binary);
  file << feed;
  // The stream's state after the write, so a failed open or write also gives false.
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: event_feed_sample DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  bool ok = true;

  ContestInfo contest;
  // Besides the raw bytes, the title holds a quote, a backslash and a tab, which a JSON string
  // must escape.
  const std::string title = "\xd0\x9a\xd1\x83\xd0\xb1\xd0\xbe\xd0\xba \"\\\t\xe2\x80\xa8";
  contest.title = title;
  contest.year = 2026;
  contest.month = 12;
  contest.day = 17;
  // 9 * 3600 = 32400 seconds after midnight, read with an offset of 180 minutes.
  contest.startSeconds = 9 * 3600;
  contest.utcOffsetMinutes = 180;
  contest.lengthMinutes = 60;
  // Gamma and Beta both submit task 2 at 00:20:00. Beta's name carries a backslash, a tab and a
  // raw byte. The Cp1251 lines give a name with quotes and a comma. The last line, at 01:00:05,
  // falls after the 60-minute length.
  const std::string small =
      "00:20:00,Gamma,---,---,2,Ok,100\r\n"
      "00:20:00,Beta\\\t\x98,---,---,2,Bad,0\r\n" +
      Cp1251(
          u8"00:10:00,Команда \"Альфа\", МГУ,---,---,1,Bad,0\r\n"
          u8"00:20:00,Команда \"Альфа\", МГУ,---,---,1,Ok,100\r\n") +
      "01:00:05,Beta\\\t\x98,---,---,28,Ok,100\r\n";
  ok &= Write(dir + "/small.ndjson", small, contest);

  // A fixed seed makes the standard mt19937 produce the same four files on every run.
  std::mt19937 random(11);
  for (int round = 0; round < 4; ++round) {
    std::string phantoms;
    for (int k = 0; k < 400; ++k) {
      // Times reach up to 30 hours, so hours pass 24: 100000 seconds prints as "27:46:40".
      const unsigned seconds = static_cast<unsigned>(random() % (30 * 3600));
      char line[96];
      // Teams 0 to 39, tasks 1 to 100, and about one line in three is Ok.
      std::snprintf(line, sizeof line, "%02u:%02u:%02u,Team %u,---,---,%u,%s,0\r\n", seconds / 3600,
                    seconds / 60 % 60, seconds % 60, static_cast<unsigned>(random() % 40),
                    1 + static_cast<unsigned>(random() % 100), random() % 3 == 0 ? "Ok" : "Bad");
      phantoms += line;
    }
    contest.title = "Random";
    // The years are 2024 to 2027, all on February 28, so only the first is followed by a February
    // 29.
    contest.year = 2024 + round;
    contest.month = 2;
    contest.day = 28;
    // The start moves from 82800 through 108000 and 133200 to 158400 seconds, so rounds 1 to 3
    // start past a whole day.
    contest.startSeconds = 23 * 3600 + round * 7 * 3600;
    // The offsets are -660, -330, 0 and 330 minutes across the four rounds.
    contest.utcOffsetMinutes = (round - 2) * 330;
    contest.lengthMinutes = 300;
    ok &= Write(dir + "/random" + std::to_string(round) + ".ndjson", phantoms, contest);
  }
  return ok ? 0 : 1;
}
