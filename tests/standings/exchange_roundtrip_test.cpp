// Random phantoms through the standings model and both exchange writers,
// read back by the strict readers of tests/standings/exchange_reader.h: the
// standings recomputed from each file, step by step, are the model's, and
// every name comes back as written (the Gym's with its changes).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "standings/exchange.h"
#include "tests/standings/exchange_reader.h"

namespace wraithen {
namespace {

// The characters names are made of: Windows-1251 byte, its UTF-8 as the
// feed keeps it, and as the Gym writes it.
struct NameChar {
  char byte;
  const char* utf8;
  const char* gym;
};

constexpr NameChar kNameChars[] = {
    {'n', "n", "n"},
    {'a', "a", "a"},
    {'Z', "Z", "Z"},
    {'7', "7", "7"},
    {' ', " ", " "},
    {',', ",", ","},
    {'"', "\"", "'"},
    {'\\', "\\", "\\"},
    {'\t', "\t", " "},
    {'\xc0', "\xd0\x90", "\xd0\x90"},
    {'\xff', "\xd1\x8f", "\xd1\x8f"},
    {'\xb8', "\xd1\x91", "\xd1\x91"},
    {'\xab', "\xc2\xab", "\xc2\xab"},
    {'\xb9', "\xe2\x84\x96", "\xe2\x84\x96"},
    {'\x98', "\xc2\x98", " "},
};

struct RandomPhantoms {
  std::string text;
  std::vector<std::string> names;  // Windows-1251
};

RandomPhantoms MakePhantoms(std::mt19937& random) {
  RandomPhantoms made;
  const std::size_t nameCount = 1 + random() % 12;
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kNameChars) - 1);
  while (made.names.size() < nameCount) {
    std::string name;
    const std::size_t length = 1 + random() % 8;
    for (std::size_t k = 0; k < length; ++k) name.push_back(kNameChars[pick(random)].byte);
    // A name is never empty and does not end where the fixed fields begin.
    made.names.push_back("n" + name);
  }
  const std::size_t lines = random() % 200;
  const std::int64_t span = 1 + static_cast<std::int64_t>(random() % (7 * 3600));
  const int tasks = 1 + static_cast<int>(random() % 30);
  for (std::size_t k = 0; k < lines; ++k) {
    // Few distinct times, so that many submissions share a second.
    const std::int64_t seconds = static_cast<std::int64_t>(random() % 40) * span / 40;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    made.text += std::string(clock) + "," + made.names[random() % made.names.size()] + ",---,---," +
                 std::to_string(1 + random() % tasks) + (random() % 3 == 0 ? ",Ok," : ",Bad,") +
                 std::to_string(random() % 101) + "\r\n";
  }
  return made;
}

std::string Expected(std::string_view name, bool gym) {
  std::string out;
  for (const char byte : name) {
    for (const NameChar& c : kNameChars) {
      if (c.byte == byte) {
        out += gym ? c.gym : c.utf8;
        break;
      }
    }
  }
  return out;
}

// The model's row figures of the participant with index `p`.
exchange_test::ReadRow ModelRow(const Standings& standings, std::size_t p) {
  const Row& row = standings.rows[standings.participants[p].row];
  return {row.solved, row.penalty, row.lastOk, row.rank};
}

void ExpectSameRows(const Standings& standings, const std::vector<exchange_test::ReadRow>& read,
                    const char* format) {
  ASSERT_EQ(read.size(), standings.participants.size()) << format;
  for (std::size_t p = 0; p < read.size(); ++p) {
    const exchange_test::ReadRow model = ModelRow(standings, p);
    EXPECT_EQ(read[p].solved, model.solved) << format << " team " << p + 1;
    EXPECT_EQ(read[p].penalty, model.penalty) << format << " team " << p + 1;
    EXPECT_EQ(read[p].lastOk, model.lastOk) << format << " team " << p + 1;
    EXPECT_EQ(read[p].rank, model.rank) << format << " team " << p + 1;
  }
}

TEST(ExchangeRoundTrip, RandomPhantomsReadBackAsTheModelRanksThem) {
  std::mt19937 random(2027);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const RandomPhantoms made = MakePhantoms(random);
    const PhantomReading reading = ReadPhantoms(made.text, ctTeam);
    ASSERT_TRUE(reading.unread.empty());
    const Standings standings = BuildStandings(reading.phantoms, {ctTeam});
    ContestInfo contest;
    contest.title = "Round";
    contest.year = 2026;
    contest.month = 12;
    contest.day = 31;  // late submissions cross the year
    contest.startSeconds = 20 * 3600;
    contest.utcOffsetMinutes = -210;
    contest.lengthMinutes = 1 + static_cast<std::int64_t>(random() % 400);
    std::size_t late = 0;
    for (const Submission& s : standings.submissions) late += s.time > contest.lengthMinutes * 60;

    std::string gym, feed, error;
    FindingList gymFindings, feedFindings;
    ASSERT_EQ(WriteGymGhosts(standings, contest, gym, gymFindings), ExchangeRefusal::kNone);
    ASSERT_EQ(WriteEventFeed(standings, contest, feed, feedFindings), ExchangeRefusal::kNone);

    const auto gymFile = exchange_test::ReadGym(gym, error);
    ASSERT_TRUE(gymFile.has_value()) << error << "\n" << gym;
    EXPECT_EQ(gymFile->length, contest.lengthMinutes);
    ASSERT_EQ(gymFile->teamNames.size(), standings.participants.size());
    std::size_t changedNames = 0;
    for (std::size_t p = 0; p < standings.participants.size(); ++p) {
      const std::string_view name = standings.participants[p].name;
      EXPECT_EQ(gymFile->teamNames[p], Expected(name, true));
      changedNames += Expected(name, true) != Expected(name, false);
    }
    ExpectSameRows(standings,
                   exchange_test::IcpcRows(gymFile->teamNames.size(), gymFile->problemNames.size(),
                                           gymFile->submissions),
                   "gym");

    const auto feedFile = exchange_test::ReadFeed(feed, error);
    ASSERT_TRUE(feedFile.has_value()) << error;
    ASSERT_EQ(feedFile->teamNames.size(), standings.participants.size());
    for (std::size_t p = 0; p < standings.participants.size(); ++p)
      EXPECT_EQ(feedFile->teamNames[p], Expected(standings.participants[p].name, false));
    EXPECT_EQ(feedFile->duration, contest.lengthMinutes * 60);
    ExpectSameRows(standings,
                   exchange_test::IcpcRows(feedFile->teamIds.size(), feedFile->problemIds.size(),
                                           feedFile->submissions),
                   "feed");

    // The same submissions in the same order in both files.
    ASSERT_EQ(gymFile->submissions.size(), feedFile->submissions.size());
    for (std::size_t k = 0; k < gymFile->submissions.size(); ++k) {
      const auto& a = gymFile->submissions[k];
      const auto& b = feedFile->submissions[k];
      EXPECT_TRUE(a.team == b.team && a.problem == b.problem && a.seconds == b.seconds &&
                  a.ok == b.ok)
          << k;
    }

    // One finding per late submission in each; the Gym's for changed names too.
    std::size_t gymLate = 0, gymChanged = 0;
    for (const Finding& f : gymFindings.findings) {
      gymLate += f.kind == FindingKind::kAfterContestEnd;
      gymChanged += f.kind == FindingKind::kTextChangedForFormat;
    }
    EXPECT_EQ(gymLate, late);
    EXPECT_EQ(gymChanged, changedNames);
    EXPECT_EQ(feedFindings.findings.size(), late);
  }
}

}  // namespace
}  // namespace wraithen
