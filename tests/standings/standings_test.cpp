// The standings model: the ICPC rules and the individual ones on small
// fixtures whose table is worked out by hand, the columns, the order of the
// submissions, and the whole model against the step-by-step reference on
// random phantoms.
#include "standings/standings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "generation/russian_text.h"
#include "generation/task_list.h"
#include "generation/text_lines.h"
#include "tests/fuzz/standings_compare.h"

namespace wraithen {
namespace {

// Phantom lines joined as the generator writes them.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The table of a text, with the text kept beside the standings that view it.
struct Table {
  std::string text;
  PhantomReading reading;
  Standings standings;
};

Table Build(const std::vector<std::string>& lines, CompetitionType type = ctTeam,
            IndividualCount count = IndividualCount::kBest, const TaskList* tasks = nullptr) {
  Table table;
  table.text = Text(lines);
  table.reading = ReadPhantoms(table.text, type);
  table.standings = BuildStandings(table.reading.phantoms, {type, count, tasks});
  return table;
}

// A row as the views show it: place, name, the figures, then each column's
// mark and note.
std::string Shown(const Standings& s, const Row& row) {
  std::string shown = std::to_string(row.rank) + " " + std::string(s.ParticipantOf(row).name);
  if (s.type == ctTeam)
    shown += " " + std::to_string(row.solved) + " " + std::to_string(row.penalty);
  else shown += " " + std::to_string(row.total);
  for (std::size_t c = 0; c < s.columns.size(); ++c) {
    const Cell* cell = s.CellAt(row, c);
    shown += " [" + CellMark(cell, s.type, TextForm::kCp1251);
    const std::string note = CellNote(cell, s.type);
    if (!note.empty()) shown += " " + note;
    shown += "]";
  }
  return shown;
}

std::vector<std::string> ShownRows(const Standings& s) {
  std::vector<std::string> rows;
  for (const Row& row : s.rows) rows.push_back(Shown(s, row));
  return rows;
}

struct RulesCase {
  const char* label;
  CompetitionType type;
  IndividualCount count;
  std::vector<std::string> lines;
  std::vector<std::string> rows;
};

void PrintTo(const RulesCase& c, std::ostream* os) { *os << c.label; }

class RanksByTheRules : public testing::TestWithParam<RulesCase> {};

TEST_P(RanksByTheRules, AsWorkedOutByHand) {
  const RulesCase& c = GetParam();
  const Table table = Build(c.lines, c.type, c.count);
  ASSERT_TRUE(table.reading.unread.empty());
  EXPECT_EQ(ShownRows(table.standings), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Team, RanksByTheRules,
    testing::Values(
        // The README's example: one Bad before the Ok costs 20 minutes.
        RulesCase{
            "worked_example",
            ctTeam,
            IndividualCount::kBest,
            {"01:02:31,Sidorova_ZQ21,---,---,1,Ok,100", "00:40:00,Sidorova_ZQ21,---,---,1,Bad,0",
             "00:12:05,Petrov_ZQ17,---,---,2,Ok,10"},
            {"1 Petrov_ZQ17 1 12 [] [+ 0:12]", "2 Sidorova_ZQ21 1 82 [+1 1:02] []"}},
        // Whole minutes, rounded down; the tasks' penalties add up.
        RulesCase{"minutes_rounded_down",
                  ctTeam,
                  IndividualCount::kBest,
                  {"00:59:59,A,---,---,1,Ok,", "02:00:59,A,---,---,2,Ok,"},
                  {"1 A 2 179 [+ 0:59] [+ 2:00]"}},
        // Nothing after the first Ok counts: neither its Bad nor a second Ok.
        RulesCase{"after_the_first_ok",
                  ctTeam,
                  IndividualCount::kBest,
                  {"00:30:00,A,---,---,1,Ok,", "00:20:00,A,---,---,1,Bad,",
                   "00:10:00,A,---,---,1,Ok,", "00:05:00,A,---,---,1,Bad,"},
                  {"1 A 1 30 [+1 0:10]"}},
        // Equal times: the later line is the earlier submission, so its Bad
        // counts before the Ok...
        RulesCase{"equal_times_later_line_first",
                  ctTeam,
                  IndividualCount::kBest,
                  {"00:10:00,A,---,---,1,Ok,", "00:10:00,A,---,---,1,Bad,"},
                  {"1 A 1 30 [+1 0:10]"}},
        // ... and after its Ok, a Bad on an earlier line does not.
        RulesCase{"equal_times_ok_on_the_later_line",
                  ctTeam,
                  IndividualCount::kBest,
                  {"00:10:00,A,---,---,1,Bad,", "00:10:00,A,---,---,1,Ok,"},
                  {"1 A 1 10 [+ 0:10]"}},
        // Tried and not solved: "-N" in Windows-1251, no penalty.
        RulesCase{
            "tried_not_solved",
            ctTeam,
            IndividualCount::kBest,
            {"00:10:00,A,---,---,2,Bad,", "00:11:00,A,---,---,2,Bad,", "00:12:00,B,---,---,1,Ok,"},
            {"1 B 1 12 [+ 0:12] []", "2 A 0 0 [] [-2]"}},
        // More solved beats less penalty; equal solved and penalty: the
        // earlier last Ok; still equal: one place, by name, and the next
        // place counts the rows above it.
        RulesCase{"order_of_the_rows",
                  ctTeam,
                  IndividualCount::kBest,
                  {"00:50:00,Far,---,---,1,Ok,", "00:50:00,Far,---,---,2,Ok,",
                   "00:10:00,Near,---,---,1,Ok,", "00:40:00,Early,---,---,1,Ok,",
                   "00:40:00,Early,---,---,2,Ok,", "00:30:00,Late,---,---,1,Ok,",
                   "00:50:00,Late,---,---,2,Ok,", "00:30:00,Same,---,---,1,Ok,",
                   "00:50:00,Same,---,---,2,Ok,"},
                  {"1 Early 2 80 [+ 0:40] [+ 0:40]", "2 Late 2 80 [+ 0:30] [+ 0:50]",
                   "2 Same 2 80 [+ 0:30] [+ 0:50]", "4 Far 2 100 [+ 0:50] [+ 0:50]",
                   "5 Near 1 10 [+ 0:10] []"}},
        // The last Ok is compared in whole minutes, as the penalty is.
        RulesCase{"last_ok_in_whole_minutes",
                  ctTeam,
                  IndividualCount::kBest,
                  {"00:10:59,B,---,---,1,Ok,", "00:10:01,A,---,---,1,Ok,"},
                  {"1 A 1 10 [+ 0:10]", "1 B 1 10 [+ 0:10]"}},
        // Hours past 99 and penalties past a day.
        RulesCase{"long_times",
                  ctTeam,
                  IndividualCount::kBest,
                  {"123:04:00,A,---,---,1,Ok,"},
                  {"1 A 1 7384 [+ 123:04]"}}),
    [](const auto& param) { return std::string(param.param.label); });

INSTANTIATE_TEST_SUITE_P(Individual, RanksByTheRules,
                         testing::Values(
                             // The best of each task, summed; the note counts the submissions.
                             RulesCase{"best",
                                       ctIndividual,
                                       IndividualCount::kBest,
                                       {"A,---,---,1,30", "A,---,---,1,70", "A,---,---,1,50",
                                        "A,---,---,2,", "B,---,---,2,100"},
                                       {"1 B 100 [] [100 1]", "2 A 70 [70 3] [0 1]"}},
                             // The last submission is the one on the earliest line, since each run
                             // is written in reverse protocol order.
                             RulesCase{"last",
                                       ctIndividual,
                                       IndividualCount::kLast,
                                       {"A,---,---,1,30", "A,---,---,1,70", "A,---,---,1,50",
                                        "B,---,---,1,30"},
                                       {"1 A 30 [30 3]", "1 B 30 [30 1]"}},
                             // Equal totals share a place, listed by name (Ё right after Е); the
                             // next place counts every row above it.
                             RulesCase{"equal_totals",
                                       ctIndividual,
                                       IndividualCount::kBest,
                                       {Cp1251(u8"Жук,---,---,1,5"), Cp1251(u8"Ёж,---,---,1,5"),
                                        Cp1251(u8"Еда,---,---,1,5"), "Z,---,---,1,1"},
                                       {Cp1251(u8"1 Еда 5 [5 1]"), Cp1251(u8"1 Ёж 5 [5 1]"),
                                        Cp1251(u8"1 Жук 5 [5 1]"), "4 Z 1 [1 1]"}}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(StandingsMarks, UnicodeMinusInUtf8) {
  const Table table = Build({"00:10:00,A,---,---,1,Bad,", "00:10:00,A,---,---,1,Bad,"});
  const Cell* cell = table.standings.CellAt(table.standings.rows[0], 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(CellMark(cell, ctTeam, TextForm::kUtf8),
            "\xe2\x88\x92"
            "2");
  EXPECT_EQ(CellMark(cell, ctTeam, TextForm::kCp1251), "-2");
  EXPECT_EQ(CellMark(nullptr, ctTeam, TextForm::kUtf8), "");
  EXPECT_EQ(HoursMinutes(0), "0:00");
  EXPECT_EQ(HoursMinutes(61), "1:01");
}

TEST(StandingsColumns, FollowTheTaskListAndKeepNumbersBeyondIt) {
  TaskList tasks;
  ASSERT_FALSE(RebuildTaskList(tasks, SplitLines("Sum\r\nMax\r\nGraph")));
  const std::vector<std::string> lines = {"00:01:00,A,---,---,5,Ok,", "00:02:00,A,---,---,2,Ok,",
                                          "00:03:00,A,---,---,4,Bad,"};
  const Table listed = Build(lines, ctTeam, IndividualCount::kBest, &tasks);
  std::vector<std::string> headings;
  for (const TaskColumn& c : listed.standings.columns)
    headings.push_back(std::to_string(c.task) + ":" + c.name + (c.beyondList ? "!" : ""));
  EXPECT_EQ(headings, (std::vector<std::string>{"1:Sum", "2:Max", "3:Graph", "4:!", "5:!"}));

  // Without a list: every number up to the largest one used.
  const Table bare = Build(lines);
  headings.clear();
  for (const TaskColumn& c : bare.standings.columns)
    headings.push_back(std::to_string(c.task) + ":" + c.name + (c.beyondList ? "!" : ""));
  EXPECT_EQ(headings, (std::vector<std::string>{"1:", "2:", "3:", "4:", "5:"}));
  EXPECT_EQ(ShownRows(bare.standings),
            (std::vector<std::string>{"1 A 2 3 [] [+ 0:02] [] [-1] [+ 0:01]"}));

  // No phantoms: the list's columns and no row.
  const Table empty = Build({}, ctTeam, IndividualCount::kBest, &tasks);
  EXPECT_EQ(empty.standings.columns.size(), 3u);
  EXPECT_TRUE(empty.standings.rows.empty());
  EXPECT_TRUE(Build({}).standings.columns.empty());
}

TEST(StandingsOrder, SubmissionsParticipantsAndCellsInTimeOrder) {
  const Table table = Build({
      "00:30:00,B,---,---,1,Ok,",   // 0
      "00:20:00,A,---,---,1,Bad,",  // 1
      "00:20:00,B,---,---,1,Bad,",  // 2
      "00:10:00,A,---,---,1,Bad,",  // 3
      "00:40:00,C,---,---,1,Ok,",   // 4: a second run, appended
      "00:35:00,A,---,---,1,Ok,",   // 5
  });
  const Standings& s = table.standings;
  std::vector<std::string> order;
  for (const Submission& sub : s.submissions) {
    order.push_back(std::to_string(sub.line) + ":" +
                    std::string(s.participants[sub.participant].name) + "#" +
                    std::to_string(sub.attempt));
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"3:A#1", "2:B#1", "1:A#2", "0:B#2", "5:A#3", "4:C#1"}));
  // Participants in order of first appearance in time order, each pointing
  // at its row.
  ASSERT_EQ(s.participants.size(), 3u);
  EXPECT_EQ(s.participants[0].name, "A");
  EXPECT_EQ(s.participants[1].name, "B");
  EXPECT_EQ(s.participants[2].name, "C");
  for (std::size_t p = 0; p < s.participants.size(); ++p)
    EXPECT_EQ(s.rows[s.participants[p].row].participant, p);
  // A cell's submissions: their phantom lines, in time order.
  const Row& a = s.rows[s.participants[0].row];
  const Cell* cell = s.CellAt(a, 0);
  ASSERT_NE(cell, nullptr);
  std::vector<std::size_t> lines;
  for (const std::uint32_t k : s.SubmissionsOf(*cell)) lines.push_back(s.submissions[k].line);
  EXPECT_EQ(lines, (std::vector<std::size_t>{3, 1, 5}));
  EXPECT_EQ(ShownRows(s), (std::vector<std::string>{"1 C 1 40 [+ 0:40]", "2 B 1 50 [+1 0:30]",
                                                    "3 A 1 75 [+2 0:35]"}));
}

TEST(StandingsLength, LastSubmissionRoundedUpToTheHour) {
  EXPECT_EQ(DefaultLengthMinutes(Build({"04:00:01,A,---,---,1,Ok,"}).standings), 300);
  EXPECT_EQ(DefaultLengthMinutes(Build({"05:00:00,A,---,---,1,Bad,"}).standings), 300);
  EXPECT_EQ(DefaultLengthMinutes(Build({"00:00:00,A,---,---,1,Bad,"}).standings), 60);
  EXPECT_EQ(DefaultLengthMinutes(Build({}).standings), 60);
}

// --- against the reference ------------------------------------------------------

// Random phantom text: a few names that differ by a letter's case or a
// look-alike, times that often repeat, both verdicts, results with leading
// zeros, and now and then a line of the other form or a broken one.
std::string RandomPhantoms(std::mt19937& random, bool team, std::size_t lines) {
  static const char* const names[] = {"A_ZQ1",    "a_ZQ1", "B,x_ZQ2", "\xc5\xe4\xe0",
                                      "\xa8\xe6", "C_ZQ3", "\"q\"",   "<b>"};
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    const auto roll = random() % 40;
    const std::string name = names[random() % 8];
    const std::string task = std::to_string(1 + random() % 6);
    std::string digits = std::to_string(random() % 101);
    if (random() % 5 == 0) digits = "0" + digits;
    if (random() % 9 == 0) digits.clear();
    const auto seconds = static_cast<int>(random() % 4) * 60 + static_cast<int>(random() % 3) * 20;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    const std::string teamLine = std::string(time) + "," + name + ",---,---," + task + "," +
                                 (random() % 3 == 0 ? "Ok" : "Bad") + "," + digits;
    const std::string individualLine = name + ",---,---," + task + "," + digits;
    if (roll == 0) text += team ? individualLine : teamLine;
    else if (roll == 1) text += "";
    else if (roll == 2) text += teamLine.substr(0, random() % teamLine.size());
    else text += team ? teamLine : individualLine;
    text += random() % 10 == 0 ? "\n" : "\r\n";
  }
  return text;
}

TEST(StandingsReference, AgreesOnRandomPhantoms) {
  std::mt19937 random(2026);
  for (int round = 0; round < 300; ++round) {
    const bool team = round % 3 != 0;
    const auto count = round % 2 ? IndividualCount::kLast : IndividualCount::kBest;
    const std::string text = RandomPhantoms(random, team, 1 + random() % 60);
    const auto disagreement = fuzz::StandingsDisagreement(text, team, count);
    ASSERT_FALSE(disagreement) << *disagreement << " differs on\n" << text;
  }
}

// Times as the model sorts them in different ways: counted out when they
// span a contest's seconds, by radix or by comparison when they span days or
// more than 32 bits, and passed over when the text is in time order already.
struct TimeSpan {
  const char* what;
  std::size_t lines;
  std::int64_t latestHours;  // times are drawn from 0 to this many hours
  bool falling;              // each line's time at most the line above's
};

void PrintTo(const TimeSpan& span, std::ostream* os) { *os << span.what; }

class AgreesWhateverTheTimes : public testing::TestWithParam<TimeSpan> {};

TEST_P(AgreesWhateverTheTimes, OnRandomPhantoms) {
  const TimeSpan& span = GetParam();
  std::mt19937_64 random(span.lines);
  // A few times, each given to many lines, so that equal times are common.
  std::vector<std::int64_t> times(1 + span.lines / 8);
  for (std::int64_t& time : times)
    time = static_cast<std::int64_t>(random() %
                                     static_cast<std::uint64_t>(span.latestHours * 3600 + 1));
  if (span.falling) std::sort(times.rbegin(), times.rend());
  std::string text;
  for (std::size_t i = 0; i < span.lines; ++i) {
    const std::int64_t seconds =
        span.falling ? times[i * times.size() / span.lines] : times[random() % times.size()];
    char time[40];
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    text += std::string(time) + ",T" + std::to_string(random() % 7) + ",---,---," +
            std::to_string(1 + random() % 5) + "," + (random() % 3 == 0 ? "Ok" : "Bad") + ",1\r\n";
  }
  const auto disagreement = fuzz::StandingsDisagreement(text, true, IndividualCount::kBest);
  EXPECT_FALSE(disagreement) << *disagreement;
}

INSTANTIATE_TEST_SUITE_P(
    Spans, AgreesWhateverTheTimes,
    testing::Values(TimeSpan{"a contest's five hours", 400, 5, false},
                    TimeSpan{"days apart", 60, 999, false},
                    TimeSpan{"beyond 32 bits of seconds", 60, 2'000'000, false},
                    TimeSpan{"beyond 64 bits of time and place", 5000, kMaxPhantomHours, false},
                    TimeSpan{"one run, in time order already", 300, 5, true},
                    TimeSpan{"all at the start", 100, 0, false}));

TEST(StandingsReference, AgreesOnAFieldOfManyEqualRows) {
  // More rows with equal figures than are sorted by comparisons alone:
  // names in no order, some sharing their first sixteen characters, some
  // told apart only by Ё and Е, and a few with an Ok among them.
  std::mt19937 random(5);
  std::string text;
  for (int i = 0; i < 6000; ++i) {
    const auto id = random() % 100000;
    std::string name = i % 3 == 0 ? "Sixteen_letters_" + std::to_string(id)
                                  : std::to_string(id) + "_ZQ" + std::to_string(i % 7);
    if (i % 11 == 0) name += i % 2 ? "\xa8" : "\xc5";
    text += "00:" + std::to_string(10 + i % 50) + ":00," + name + ",---,---,1," +
            (i % 500 == 0 ? "Ok" : "Bad") + ",\r\n";
  }
  const auto disagreement = fuzz::StandingsDisagreement(text, true, IndividualCount::kBest);
  EXPECT_FALSE(disagreement) << *disagreement;
}

}  // namespace
}  // namespace wraithen
