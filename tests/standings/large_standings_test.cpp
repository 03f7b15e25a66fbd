// The standings of large phantom texts, too large for the step-by-step
// reference: a participant for every phantom (as the benchmark protocol's
// numbered first fields make them) and a few hundred teams. Every row's
// figures are worked out again from its cells, every cell's from its
// submissions, and the rows' order and places from the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "standings/phantom_reader.h"
#include "standings/standings.h"
#include "tests/fuzz/reference_standings.h"

namespace wraithen {
namespace {

std::string Phantoms(std::size_t lines, bool namePerLine) {
  // A fixed seed keeps the 400,000 lines identical from run to run, so any failure can be
  // repeated.
  std::mt19937 random(26);
  std::string text;
  text.reserve(lines * 48);
  for (std::size_t i = 0; i < lines; ++i) {
    const auto team = random() % 300;
    // Times stay under five hours. For example, 3725 seconds prints as 01:02:05.
    const auto seconds = random() % (5 * 3600);
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    // With namePerLine, the line's index plus 100000 goes after _ZQ, so every line names its own
    // participant. Without it, only the 300 team numbers separate names. Tasks run 1..100, about a
    // third of lines are Ok, and the result is 0..100.
    text += std::string(time) + ",Team" + std::to_string(team) + "_ZQ" +
            (namePerLine ? std::to_string(100000 + i) : std::string()) + ",---,---," +
            std::to_string(1 + random() % 100) + "," + (random() % 3 == 0 ? "Ok" : "Bad") + "," +
            std::to_string(random() % 101) + "\r\n";
  }
  return text;
}

// ExpectConsistent reads the text in team form, builds standings from it, then works every figure
// out again from the raw submissions. It checks the submission order, which cell holds each
// submission, each cell's verdict and bad count, each row's totals, and the order of the rows and
// the places they get.
void ExpectConsistent(const std::string& text) {
  const PhantomReading reading = ReadPhantoms(text, ctTeam);
  ASSERT_TRUE(reading.unread.empty());
  const Standings s = BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, nullptr});
  const std::size_t n = reading.phantoms.size();
  ASSERT_EQ(s.submissions.size(), n);

  // Time order, and every submission in exactly one cell.
  for (std::size_t k = 1; k < n; ++k) {
    const Submission& a = s.submissions[k - 1];
    const Submission& b = s.submissions[k];
    // Submissions run by rising time. When two share a time, the one from the later line comes
    // first.
    ASSERT_TRUE(a.time < b.time || (a.time == b.time && a.line > b.line)) << k;
  }
  std::vector<bool> seen(n, false);
  std::size_t cells = 0;
  for (std::size_t r = 0; r < s.rows.size(); ++r) {
    const Row& row = s.rows[r];
    ASSERT_EQ(s.participants[row.participant].row, r);
    std::int64_t solved = 0, penalty = 0, lastOk = 0;
    bool firstCell = true;
    std::uint32_t previousColumn = 0;
    for (const Cell& cell : s.CellsOf(row)) {
      // Columns rise strictly within a row, so a task never gets two cells for one participant.
      ASSERT_TRUE(firstCell || cell.column > previousColumn);
      firstCell = false;
      previousColumn = cell.column;
      ++cells;
      bool ok = false;
      std::uint32_t bad = 0, attempt = 0;
      std::int64_t okTime = 0, previousTime = -1;
      for (const std::uint32_t k : s.SubmissionsOf(cell)) {
        const Submission& sub = s.submissions[k];
        ASSERT_FALSE(seen[k]);
        seen[k] = true;
        ASSERT_EQ(sub.participant, row.participant);
        ASSERT_EQ(sub.column, cell.column);
        // Attempts are numbered from 1 in the cell's own order.
        ASSERT_EQ(sub.attempt, ++attempt);
        ASSERT_GE(sub.time, previousTime);
        previousTime = sub.time;
        // Only submissions after the first Ok carry afterFirstOk. The continue below makes sure
        // they change neither the bad count nor the Ok time.
        ASSERT_EQ(sub.afterFirstOk, ok);
        if (ok) continue;
        if (sub.ok) {
          ok = true;
          okTime = sub.time;
        } else {
          ++bad;
        }
      }
      ASSERT_EQ(cell.solved, ok);
      ASSERT_EQ(cell.badBefore, bad);
      if (ok) {
        ASSERT_EQ(cell.okTime, okTime);
        ++solved;
        // The penalty is whole minutes of the Ok time plus 20 for each bad attempt before it. For
        // example, 725 s with 2 bad attempts gives 12 + 40 = 52.
        penalty += okTime / 60 + 20 * bad;
        lastOk = std::max(lastOk, okTime / 60);
      }
    }
    ASSERT_EQ(row.solved, solved);
    ASSERT_EQ(row.penalty, penalty);
    ASSERT_EQ(row.lastOk, lastOk);
    if (r == 0) {
      ASSERT_EQ(row.rank, 1u);
      continue;
    }
    // Better rows above; equal ones share a place and stand by name.
    const Row& above = s.rows[r - 1];
    // Tuples compare in order. More solved sorts first because the count is negated, then the
    // lower penalty, then the earlier last Ok minute.
    const auto figures = [](const Row& x) {
      return std::tuple(-static_cast<std::int64_t>(x.solved), x.penalty, x.lastOk);
    };
    ASSERT_LE(figures(above), figures(row)) << r;
    if (figures(above) == figures(row)) {
      ASSERT_EQ(row.rank, above.rank);
      ASSERT_TRUE(reference::NameBefore(std::string(s.ParticipantOf(above).name),
                                        std::string(s.ParticipantOf(row).name)))
          << r;
    } else {
      // A row that breaks a tie takes its 1-based position. For example, if rows 0..2 are tied at
      // place 1, row 3 gets place 4.
      ASSERT_EQ(row.rank, r + 1);
    }
  }
  // Each cell counted through the rows is one of the standings' cells. Together with the seen
  // check, this shows that no cell is left outside every row.
  EXPECT_EQ(cells, s.cells.size());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<std::ptrdiff_t>(n));
}

TEST(LargeStandings, AParticipantForEveryPhantom) { ExpectConsistent(Phantoms(400'000, true)); }

TEST(LargeStandings, AFewHundredTeams) { ExpectConsistent(Phantoms(400'000, false)); }

}  // namespace
}  // namespace wraithen
