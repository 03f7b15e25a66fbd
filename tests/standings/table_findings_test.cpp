// What reading phantom lines back finds: the lines that are not phantom lines
// and the warnings that only the table shows, each with its line, column and
// what it says.
#include "standings/table_findings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generation/russian_text.h"
#include "generation/task_list.h"
#include "generation/text_lines.h"

namespace wraithen {
namespace {

std::string W(std::u8string_view text) { return Cp1251(text); }

// Holds the text and task list beside the reading and standings that were built from them.
struct Checked {
  std::string text;
  TaskList tasks;
  PhantomReading reading;
  Standings standings;
  std::vector<Finding> findings;
};

// Runs the same steps the tool takes on a phantom text: the lines are joined with CRLF, an
// optional task list is rebuilt, the lines are read, and the standings are built with kBest. Then
// the unread lines and the table's own warnings are gathered into one sink, in that order, so
// kNotPhantomLine findings come before any table warning.
std::unique_ptr<Checked> Check(const std::vector<std::string>& lines, CompetitionType type = ctTeam,
                               std::string_view taskText = {}) {
  // Made on the heap and returned by pointer, so the text and tasks stay at the addresses they had
  // when the reading and standings were built from them.
  auto run = std::make_unique<Checked>();
  for (const auto& line : lines) run->text += line + "\r\n";
  // An empty task text means no list, so the standings get a null list and no task can be beyond
  // it.
  const bool listed = !taskText.empty();
  if (listed) {
    // RebuildTaskList returns true on failure. A bad list fails the test, but the run goes on
    // without it.
    EXPECT_FALSE(RebuildTaskList(run->tasks, SplitLines(taskText)));
  }
  run->reading = ReadPhantoms(run->text, type);
  run->standings = BuildStandings(run->reading.phantoms,
                                  {type, IndividualCount::kBest, listed ? &run->tasks : nullptr});
  FindingList sink;
  ReportUnreadPhantoms(run->reading, type, sink);
  CheckStandings(run->text, run->reading, run->standings, sink);
  run->findings = sink.findings;
  return run;
}

// Keeps only the kinds, in order, so a test can compare the whole list of findings at once.
std::vector<FindingKind> Kinds(const std::vector<Finding>& findings) {
  std::vector<FindingKind> kinds;
  for (const Finding& f : findings) kinds.push_back(f.kind);
  return kinds;
}

TEST(TableFindings, LinesThatAreNotPhantomLines) {
  const auto run = Check({"00:12:05,Petrov_ZQ17,---,---,2,Ok,10", "Petrov_ZQ17,---,---,2,10", "",
                          "00:12:05,Petrov_ZQ17,---,---,2,OK,10"});
  ASSERT_EQ(run->findings.size(), 3u);
  const Finding& other = run->findings[0];
  EXPECT_EQ(other.kind, FindingKind::kNotPhantomLine);
  EXPECT_EQ(other.severity(), Severity::kError);
  EXPECT_EQ(other.subject, Subject::kPhantoms);
  EXPECT_EQ(other.line, 1u);
  EXPECT_EQ(other.column, 1u);
  EXPECT_EQ(other.message,
            W(u8"Строка 1 — не строка фантома командных соревнований: в столбце 1 ожидается время "
              u8"часы:минуты:секунды (минуты и секунды двумя цифрами до 59) и запятая."));
  ASSERT_EQ(other.notes.size(), 1u);
  EXPECT_EQ(other.notes[0].text, W(u8"Она записана как строка фантома личных соревнований."));

  EXPECT_EQ(run->findings[1].line, 2u);
  EXPECT_EQ(run->findings[1].message,
            W(u8"Строка 2 — не строка фантома командных соревнований: строка пуста."));
  EXPECT_TRUE(run->findings[1].notes.empty());
  EXPECT_EQ(run->findings[2].line, 3u);
  EXPECT_EQ(run->findings[2].column, 33u);
  EXPECT_EQ(run->findings[2].message,
            W(u8"Строка 3 — не строка фантома командных соревнований: в столбце 33 ожидается "
              u8"вердикт Ok или Bad."));
  // The lines that are read still make the table.
  EXPECT_EQ(run->standings.rows.size(), 1u);
}

// The Cyrillic, lower-case and spaced names each look like Petrov_ZQ17, so each gives one finding.
// Petrov_ZQ18 differs by a digit, so it does not.
TEST(TableFindings, NamesThatDifferOnlyInLook) {
  const auto run = Check({
      "00:10:00,Petrov_ZQ17,---,---,1,Ok,",
      W(u8"00:20:00,Реtrov_ZQ17,---,---,2,Ok,"),  // Cyrillic Р and е
      "00:30:00,petrov_ZQ17,---,---,2,Bad,", "00:40:00,Petrov _ZQ17,---,---,3,Bad,",
      "00:50:00,Petrov_ZQ18,---,---,3,Bad,",  // another participant
  });
  ASSERT_EQ(Kinds(run->findings), (std::vector<FindingKind>(3, FindingKind::kSplitParticipant)));
  // Each name beside the first one that looks like it.
  const Finding& cyrillic = run->findings[0];
  EXPECT_EQ(cyrillic.severity(), Severity::kWarning);
  EXPECT_EQ(cyrillic.line, 1u);
  EXPECT_EQ(cyrillic.column, 10u);
  EXPECT_EQ(cyrillic.message,
            W(u8"Участники «Petrov_ZQ17» (строка 0) и «Реtrov_ZQ17» (строка 1) различаются только "
              u8"похожими буквами, регистром или пробелами (знак 1: латинская «P» и русская «Р»; "
              u8"знак 2: латинская «e» и русская «е»): возможно, это один участник в двух строках "
              u8"таблицы."));
  ASSERT_EQ(cyrillic.notes.size(), 1u);
  EXPECT_EQ(cyrillic.notes[0].text, W(u8"Имя «Petrov_ZQ17» — в строке 0."));
  EXPECT_EQ(cyrillic.notes[0].line, 0u);
  EXPECT_EQ(cyrillic.notes[0].column, 10u);

  const Finding& lower = run->findings[1];
  EXPECT_EQ(lower.line, 2u);
  EXPECT_EQ(lower.column, 10u);
  EXPECT_NE(lower.message.find(W(u8"(знак 1: «P» и «p»)")), std::string::npos) << lower.message;
  const Finding& spaced = run->findings[2];
  EXPECT_EQ(spaced.line, 3u);
  // The name starts at column 10, and its seventh character, the extra space, is at column 16.
  EXPECT_EQ(spaced.column, 16u);
  EXPECT_NE(spaced.message.find(W(u8"(лишний пробел в знаке 7 имени «Petrov _ZQ17»)")),
            std::string::npos)
      << spaced.message;
}

TEST(TableFindings, SubmissionsAfterTheFirstOk) {
  const auto run = Check({"00:40:00,A,---,---,12,Bad,", "00:30:00,A,---,---,12,Ok,",
                          "00:20:00,A,---,---,12,Ok,", "00:10:00,A,---,---,12,Bad,"});
  ASSERT_EQ(Kinds(run->findings), (std::vector<FindingKind>{FindingKind::kAfterSolved}));
  const Finding& f = run->findings[0];
  EXPECT_EQ(f.line, 1u);
  EXPECT_EQ(f.column, 20u);
  EXPECT_EQ(f.message, W(u8"Участник «A» посылал задачу 12 после её первого Ok в строке 2 "
                         u8"(посылок после него: 2); они не считаются."));
  ASSERT_EQ(f.notes.size(), 1u);
  EXPECT_EQ(f.notes[0].line, 2u);
  // The table counts only up to the first Ok.
  EXPECT_EQ(run->standings.rows[0].penalty, 40);
}

// The first text rises twice, from 20 to 50 and from 20 to 40, and gives no finding. The second
// rises only from 20 to 25 and gives one, at the lower line's time.
TEST(TableFindings, TimesThatGoBackwardsWithinARun) {
  // Two runs, each written last protocol line first, appended: no finding.
  EXPECT_TRUE(
      Check({"00:30:00,A,---,---,1,Bad,", "00:20:00,A,---,---,1,Bad,", "00:20:00,B,---,---,1,Bad,",
             "00:50:00,A,---,---,1,Bad,", "00:40:00,B,---,---,1,Bad,", "00:30:00,B,---,---,1,Bad,"})
          ->findings.empty());
  // A line whose time is later than the one above it, inside one run.
  const auto run = Check({"00:30:00,A,---,---,1,Bad,", "00:20:00,A,---,---,1,Bad,",
                          "00:25:00,B,---,---,1,Bad,", "00:10:00,B,---,---,1,Bad,"});
  ASSERT_EQ(Kinds(run->findings), (std::vector<FindingKind>{FindingKind::kTimeBackwards}));
  EXPECT_EQ(run->findings[0].line, 2u);
  EXPECT_EQ(run->findings[0].column, 1u);
  EXPECT_EQ(
      run->findings[0].message,
      W(u8"Время 00:25:00 в строке 2 позже, чем 00:20:00 в строке 1 над ней: строки одного "
        u8"прогона стоят в обратном порядке протокола, и время в них сверху вниз не растёт."));

  // Times in no order: the first places one by one, the first of them
  // counting the rest.
  std::vector<std::string> shuffled;
  // Times alternate between about 10 and 30 minutes, so they rise again and again. Only
  // kListedTimesBackwards findings are listed, and the first one's note counts the others.
  for (int i = 0; i < 40; ++i)
    shuffled.push_back("00:" + std::to_string(10 + (i % 2) * 20 + i / 10) + ":00,A,---,---,1,Bad,");
  const auto many = Check(shuffled);
  ASSERT_EQ(many->findings.size(), kListedTimesBackwards);
  ASSERT_EQ(many->findings[0].notes.size(), 1u);
  EXPECT_EQ(many->findings[0].notes[0].text, W(u8"Время идёт назад и в других местах: ещё 8."));
}

TEST(TableFindings, TasksBeyondTheList) {
  const auto run =
      Check({"00:10:00,A,---,---,5,Ok,", "00:20:00,B,---,---,5,Bad,", "00:30:00,B,---,---,2,Ok,"},
            ctTeam, "Sum\r\nMax");
  ASSERT_EQ(Kinds(run->findings), (std::vector<FindingKind>{FindingKind::kTaskBeyondList}));
  EXPECT_EQ(run->findings[0].line, 0u);
  EXPECT_EQ(run->findings[0].column, 20u);
  EXPECT_EQ(run->findings[0].message,
            W(u8"Задача 5 (строка 0) — вне списка задач, в нём задач: 2; в таблице у неё свой "
              u8"столбец."));
  // Without a list no number is beyond it.
  EXPECT_TRUE(Check({"00:10:00,A,---,---,5,Ok,"})->findings.empty());
}

// Individual lines have no times or verdicts. Only the case split between "A" and "a" is reported.
TEST(TableFindings, IndividualTablesHaveNoTimesOrOks) {
  const auto run = Check({"A,---,---,1,5", "A,---,---,1,7", "a,---,---,1,1"}, ctIndividual);
  EXPECT_EQ(Kinds(run->findings), (std::vector<FindingKind>{FindingKind::kSplitParticipant}));
}

}  // namespace
}  // namespace wraithen
