// How a run says what it read: the explanation of every unreadable line, the
// warnings for lines read otherwise than they look, and that none of it
// changes the run's own result.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "generation/explanations.h"
#include "generation/findings.h"
#include "generation/phantom_generator.h"
#include "generation/phrases.h"
#include "generation/protocol_line.h"
#include "generation/repeated_lines.h"
#include "generation/russian_text.h"
#include "generation/text_lines.h"
#include "tests/support/generation.h"

namespace wraithen {
namespace {

// Texts are written in UTF-8 here and compared as the logic's Windows-1251.
std::string W(std::u8string_view text) { return Cp1251(text); }

// A protocol line as the judging system prints it, in UTF-8.
std::u8string Line(std::u8string_view first, std::u8string_view time, std::u8string_view name,
                   std::u8string_view tail) {
  return std::u8string(first) + u8" " + std::u8string(time) + u8" 1 1 " + std::u8string(name) +
         u8"(Программирование - C++) " + std::u8string(tail);
}

constexpr std::u8string_view kOk = u8"Все тесты успешно пройдены";

struct Outcome {
  GenerationReport report;
  std::vector<Finding> findings;
  std::string text;
};

Outcome RunOn(std::u8string_view tasks, const std::vector<std::u8string>& lines,
              std::u8string_view start = u8"09:00", CompetitionType type = ctTeam,
              std::vector<std::size_t> replaced = {}) {
  std::string taskText = W(tasks);
  std::string protocol;
  for (const auto& line : lines) protocol += W(line) + "\r\n";
  const std::string startTime = W(start);
  std::vector<char> buffer(MaxPhantomTextSize(protocol.size()));
  TaskList list;
  FindingList sink;
  Outcome run;
  run.report = RunGeneration(buffer, {taskText, protocol, startTime, type, replaced}, list, sink);
  run.findings = sink.findings;
  run.text = std::string(run.report.result.text());
  return run;
}

struct Explained {
  const char* what;
  std::u8string tasks;
  std::u8string line;
  std::u8string start;
  FindingKind kind;
  std::size_t column;
  std::vector<std::u8string> explanation;
};

void PrintTo(const Explained& c, std::ostream* os) { *os << c.what; }

class ExplainsUnreadableLines : public testing::TestWithParam<Explained> {};

TEST_P(ExplainsUnreadableLines, WithTheFactsOfTheReading) {
  const Explained& c = GetParam();
  const Outcome run = RunOn(c.tasks, {c.line}, c.start);
  ASSERT_TRUE(run.report.result.failure());
  ASSERT_FALSE(run.findings.empty());
  const Finding& finding = run.findings.front();
  EXPECT_EQ(finding.severity(), Severity::kError);
  EXPECT_EQ(finding.kind, c.kind);
  EXPECT_EQ(finding.line, 0u);
  EXPECT_EQ(finding.column, c.column);
  EXPECT_EQ(finding.message, run.report.result.failure()->message);
  std::vector<std::string> expected;
  for (const auto& sentence : c.explanation) expected.push_back(W(sentence));
  EXPECT_EQ(finding.NoteTexts(), expected);
  // Below the message: the same sentences, then that no other line failed.
  expected.push_back(W(u8"Другие строки протокола читаются."));
  EXPECT_EQ(run.report.explanation, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExplainsUnreadableLines,
    testing::Values(
        Explained{"an entry time before the start",
                  u8"Sum\nMax",
                  Line(u8"17", u8"08:12:05", u8"Petrov", u8"Max 10"),
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  4,
                  {u8"Время посылки «08:12:05» прочитано как 08:12:05, а начало соревнования — "
                   u8"как 09:00:00: посылка раньше начала."}},
        Explained{"a table header",
                  u8"Sum",
                  u8"ID Время Участник Задача Результат Вердикт",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  4,
                  {u8"Второе слово строки «Время» — не время: оно прочитано как 00:00:00, а "
                   u8"начало соревнования — как 09:00:00."}},
        Explained{"a second word with nothing after it",
                  u8"Sum",
                  u8"ID Время",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  4,
                  {u8"Второе слово строки «Время» — последнее, а время посылки читается только до "
                   u8"пробела после него: оно прочитано как 00:00:00, а начало соревнования — как "
                   u8"09:00:00."}},
        Explained{"an empty line",
                  u8"Sum",
                  u8"",
                  u8"10:30:15",
                  FindingKind::kEarlyLine,
                  1,
                  {u8"Строка пуста: время посылки прочитано как 00:00:00, а начало соревнования "
                   u8"— как 10:30:15."}},
        Explained{"a line of blanks is empty too",
                  u8"Sum",
                  u8"    ",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  1,
                  {u8"Строка пуста: время посылки прочитано как 00:00:00, а начало соревнования "
                   u8"— как 09:00:00."}},
        Explained{"columns apart by tabs",
                  u8"Max",
                  u8"17\t09:12:05\t12\t1\tPetrov(Программирование - C++)\tMax\t10",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  3,
                  {u8"Второе слово строки «-» — не время: оно прочитано как 00:00:00, а начало "
                   u8"соревнования — как 09:00:00.",
                   u8"В столбце 3 стоит табуляция: слова разделяет только пробел."}},
        Explained{"one word only",
                  u8"Max",
                  u8"17\t09:12:05",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  3,
                  {u8"В строке нет второго слова, отделённого пробелом: время посылки прочитано "
                   u8"как 00:00:00, а начало соревнования — как 09:00:00.",
                   u8"В столбце 3 стоит табуляция: слова разделяет только пробел."}},
        Explained{"columns count the line as it stands, blanks and all",
                  u8"Sum",
                  u8"  17    08:00:00 1 1 A(Программирование - C) Sum 1",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  9,
                  {u8"Время посылки «08:00:00» прочитано как 08:00:00, а начало соревнования — "
                   u8"как 09:00:00: посылка раньше начала."}},
        Explained{"no course marker",
                  u8"Sum",
                  u8"17 09:12:05 12 1 Petrov Sum 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  18,
                  {u8"В строке нет «Программирование - »."}},
        Explained{"the marker without its bracket",
                  u8"Sum",
                  u8"17 09:12:05 12 1 Petrov(Программирование - C++ Sum 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  25,
                  {u8"После «Программирование - » в столбце 25 нет закрывающей скобки «)»."}},
        Explained{"the marker among the dropped words",
                  u8"Sum",
                  u8"17 09:12:05 Программирование - C++) Sum 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  13,
                  {u8"В строке нет «Программирование - ».",
                   u8"«Программирование - » стоит в столбце 13, среди первых четырёх слов "
                   u8"строки, а там его не ищут."}},
        Explained{"a soft hyphen inside the marker",
                  u8"Max",
                  u8"17 09:12:05 1 1 P(Пр\u00adограммирование - C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  21,
                  {u8"В строке нет «Программирование - ».",
                   u8"Похожий текст «Пр\u00adограммирование - » стоит в столбце 19: в столбце 21 "
                   u8"мягкий перенос."}},
        Explained{"an en dash for the hyphen",
                  u8"Max",
                  u8"17 09:12:05 12 1 P(Программирование – C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  37,
                  {u8"В строке нет «Программирование - ».",
                   u8"Похожий текст «Программирование – » стоит в столбце 20: в столбце 37 "
                   u8"короткое тире «–» вместо «-»."}},
        Explained{"an em dash and a non-breaking space",
                  u8"Max",
                  u8"17 09:12:05 12 1 P(Программирование\u00a0— C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  36,
                  {u8"В строке нет «Программирование - ».",
                   u8"Похожий текст «Программирование\u00a0— » стоит в столбце 20: в столбце 36 "
                   u8"неразрывный пробел вместо пробела, в столбце 37 длинное тире «—» вместо "
                   u8"«-»."}},
        Explained{"Latin look-alike letters",
                  u8"Max",
                  u8"17 09:12:05 12 1 P(Пpoграммирование - C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  21,
                  {u8"В строке нет «Программирование - ».",
                   u8"Похожий текст «Пpoграммирование - » стоит в столбце 20: в столбце 21 "
                   u8"латинская «p» вместо русской «р», в столбце 22 латинская «o» вместо "
                   u8"русской «о»."}},
        Explained{"no blank before the hyphen",
                  u8"Max",
                  u8"17 09:12:05 12 1 P(Программирование- C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  36,
                  {u8"В строке нет «Программирование - ».",
                   u8"Похожий текст «Программирование- » стоит в столбце 20: в столбце 36 нет "
                   u8"пробела перед «-»."}},
        Explained{"no task ends with the problem words",
                  u8"Sum\nMax",
                  Line(u8"17", u8"09:12:05", u8"Petrov", u8"Min 10 Неверный ответ"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  48,
                  {u8"Текст задачи «Min»: ни одна задача так не оканчивается.",
                   u8"Текст задачи «Min 10 Неверный ответ»: ни одна задача так не "
                   u8"оканчивается."}},
        Explained{"problem words that end two tasks",
                  u8"Task A\nProblem A",
                  Line(u8"1", u8"09:00:00", u8"N", u8"A 10"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  42,
                  {u8"Текст задачи «A»: так оканчиваются задачи 1 «Task A», 2 «Problem A».",
                   u8"Текст задачи «A 10»: ни одна задача так не оканчивается."}},
        Explained{"an empty task list",
                  u8"",
                  Line(u8"1", u8"09:00:00", u8"N", u8"Sum 10"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  42,
                  {u8"Список задач пуст."}},
        Explained{"a non-breaking space in the problem words",
                  u8"Sum\nMax",
                  Line(u8"1", u8"09:00:00", u8"N", u8"Max\u00a010"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  45,
                  {u8"Текст задачи «Max\u00a010»: ни одна задача так не оканчивается.",
                   u8"В тексте задачи в столбце 45 стоит неразрывный пробел."}}));

TEST(ExplainsUnreadableLines, AZeroWidthCharacterInsideTheMarker) {
  // U+200B has no Windows-1251 form: the boundary made it "?" and says where.
  const std::u8string line = u8"1 09:00:00 1 1 P(Прог?раммирование - C) Sum 1";
  const Outcome run = RunOn(u8"Sum", {line}, u8"09:00", ctTeam, {21});
  ASSERT_FALSE(run.findings.empty());
  EXPECT_EQ(run.findings.front().kind, FindingKind::kUnknownCourse);
  EXPECT_EQ(run.findings.front().column, 22u);
  EXPECT_EQ(run.findings.front().NoteTexts().back(),
            W(u8"Похожий текст «Прог?раммирование - » стоит в столбце 18: в столбце 22 знак, "
              u8"которого нет в Windows-1251 (он стал «?»)."));
}

TEST(ExplainsUnreadableLines, ARealQuestionMarkIsNoLookAlike) {
  const Outcome run = RunOn(u8"Sum", {u8"1 09:00:00 1 1 P(Прог?раммирование - C) Sum 1"});
  ASSERT_FALSE(run.findings.empty());
  EXPECT_EQ(run.findings.front().NoteTexts(),
            std::vector{W(u8"В строке нет «Программирование - ».")});
}

TEST(ChecksTheWholeProtocol, TellsTheOtherUnreadableLines) {
  std::vector<std::u8string> lines;
  for (int i = 0; i < 16; ++i) {
    lines.push_back(i % 4 == 1 ? Line(u8"1", u8"09:00:00", u8"N", u8"Sum 1") : u8"x");
  }
  const Outcome run = RunOn(u8"Sum", lines);
  ASSERT_TRUE(run.report.result.failure());
  EXPECT_EQ(run.report.result.failure()->line, 0u);
  EXPECT_EQ(run.report.otherUnreadableCount, 11u);
  EXPECT_EQ(run.report.otherUnreadable,
            (std::vector<std::size_t>{2, 3, 4, 6, 7, 8, 10, 11, 12, 14}));
  EXPECT_EQ(run.report.explanation.back(),
            W(u8"Не читаются и другие строки: 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, ... (всего 11)."));
  std::vector<std::size_t> errors;
  for (const Finding& finding : run.findings) {
    if (finding.severity() == Severity::kError) errors.push_back(*finding.line);
  }
  EXPECT_EQ(errors, (std::vector<std::size_t>{0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15}));
  EXPECT_TRUE(run.text.empty());
}

// A good line for task Sum whose verdict phrase ends at character `column`
// (counted as the logic counts them, one a Windows-1251 byte).
std::u8string VerdictEndingAt(std::size_t column) {
  const std::u8string head = Line(u8"1", u8"09:00:00", u8"A", u8"Sum 5 ");
  const auto characters = [](std::u8string_view text) {
    std::size_t count = 0;
    for (const char8_t c : text) count += (c & 0xc0) != 0x80;
    return count;
  };
  return head + std::u8string(column - characters(head) - characters(kOk), u8'.') +
         std::u8string(kOk);
}

struct SameResultCase {
  const char* what;
  std::u8string tasks;
  std::vector<std::u8string> lines;
  std::u8string start;
};

void PrintTo(const SameResultCase& c, std::ostream* os) { *os << c.what; }

class KeepsTheRunsOwnResult : public testing::TestWithParam<SameResultCase> {};

// Whatever it finds, a run gives the phantom text and the one message that
// the generator gives alone.
TEST_P(KeepsTheRunsOwnResult, TextAndMessage) {
  const SameResultCase& c = GetParam();
  for (const CompetitionType type : {ctTeam, ctIndividual}) {
    const Outcome run = RunOn(c.tasks, c.lines, c.start, type);
    std::string protocol;
    for (const auto& line : c.lines) protocol += W(line) + "\r\n";
    TaskList tasks;
    const std::string taskText = W(c.tasks);
    const test::Generated alone =
        test::RebuildAndGenerate(tasks, SplitLines(taskText), protocol, W(c.start), type);
    const char* form = type == ctTeam ? "team" : "individual";
    EXPECT_EQ(run.text, alone.text) << form;
    EXPECT_EQ(run.report.result.failure(), alone.failure) << form;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, KeepsTheRunsOwnResult,
    testing::Values(
        SameResultCase{"good lines with warnings",
                       u8"Sum\nMax",
                       {Line(u8"1", u8"09:10:00", u8"A\u00a0B", u8"Sum 1 " + std::u8string(kOk)),
                        Line(u8"1", u8"09:10:00", u8"A\u00a0B", u8"Sum 1 " + std::u8string(kOk)),
                        Line(u8"2", u8"09:20:00", u8"C", u8"Max 2 Все\ttесты")},
                       u8"9.00"},
        SameResultCase{"a failure after good lines",
                       u8"Sum",
                       {Line(u8"1", u8"09:10:00", u8"A", u8"Sum 1"), u8"header", u8""},
                       u8"09:00"},
        SameResultCase{"an empty protocol", u8"Sum", {}, u8"09:00"},
        // The phrase counts in the first line and is cut off the second.
        SameResultCase{"verdicts at the line's cut",
                       u8"Sum",
                       {VerdictEndingAt(kMaxLineLength), VerdictEndingAt(kMaxLineLength + 1)},
                       u8"09:00"},
        SameResultCase{
            "too many tasks",
            u8"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21"
            u8"\n22\n23\n24\n25\n26\n27\n28\n29\n30\n31\n32\n33\n34\n35\n36\n37\n38\n39\n"
            u8"40\n41\n42\n43\n44\n45\n46\n47\n48\n49\n50\n51\n52\n53\n54\n55\n56\n57\n58"
            u8"\n59\n60\n61\n62\n63\n64\n65\n66\n67\n68\n69\n70\n71\n72\n73\n74\n75\n76\n"
            u8"77\n78\n79\n80\n81\n82\n83\n84\n85\n86\n87\n88\n89\n90\n91\n92\n93\n94\n95"
            u8"\n96\n97\n98\n99\n100\n101 Log\n102",
            {Line(u8"1", u8"09:10:00", u8"A", u8"1 1")},
            u8"09:00"}));

TEST(ExplainsTheTaskList, CountsItsLines) {
  std::u8string tasks;
  for (int i = 0; i < 103; ++i) tasks += u8"T\n \n";
  const Outcome run = RunOn(tasks, {Line(u8"1", u8"09:10:00", u8"A", u8"T 1")});
  ASSERT_EQ(run.findings.size(), 1u);
  EXPECT_EQ(run.findings[0].kind, FindingKind::kTooManyTasks);
  EXPECT_EQ(run.findings[0].line, std::nullopt);
  EXPECT_EQ(run.report.explanation, std::vector{W(u8"Непустых строк в списке задач: 103.")});
}

struct Warned {
  const char* what;
  std::vector<std::u8string> lines;
  std::u8string start;
  std::vector<std::size_t> replaced;
  // Each expected warning: its kind, line, column and sentence.
  struct Expected {
    FindingKind kind;
    std::optional<std::size_t> line;
    std::size_t column;
    std::u8string sentence;
  };
  std::vector<Expected> warnings;
};

void PrintTo(const Warned& c, std::ostream* os) { *os << c.what; }

class WarnsWhereALineReadsOtherwise : public testing::TestWithParam<Warned> {};

TEST_P(WarnsWhereALineReadsOtherwise, SayingHowItWasRead) {
  const Warned& c = GetParam();
  const Outcome run = RunOn(u8"Sum\nMax", c.lines, c.start, ctTeam, c.replaced);
  EXPECT_FALSE(run.report.result.failure());
  std::vector<std::string> actual, expected;
  for (const Finding& finding : run.findings) {
    EXPECT_EQ(finding.severity(), Severity::kWarning);
    actual.push_back(std::to_string(static_cast<int>(finding.kind)) + " " +
                     (finding.line ? std::to_string(*finding.line) : "-") + ":" +
                     std::to_string(finding.column) + " " + finding.Text());
  }
  for (const auto& w : c.warnings) {
    expected.push_back(std::to_string(static_cast<int>(w.kind)) + " " +
                       (w.line ? std::to_string(*w.line) : "-") + ":" + std::to_string(w.column) +
                       " " + W(w.sentence));
  }
  EXPECT_EQ(actual, expected);
}

const std::u8string kGood =
    Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 " + std::u8string(kOk));

INSTANTIATE_TEST_SUITE_P(
    Lines, WarnsWhereALineReadsOtherwise,
    testing::Values(
        Warned{"nothing to say", {kGood}, u8"09:00", {}, {}},
        Warned{"a non-breaking space in the verdict",
               {Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 Все тесты\u00a0успешно пройдены")},
               u8"09:00",
               {},
               {{FindingKind::kVerdictCut, 0, 64,
                 u8"Вердикт «Все тесты\u00a0успешно пройдены» содержит «Все тесты успешно "
                 u8"пройдены» только до столбца 64 (там стоит неразрывный пробел), поэтому "
                 u8"прочитан как Bad."}}},
        Warned{
            "a soft hyphen in the verdict",
            {Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 Все тес\u00adты успешно пройдены")},
            u8"09:00",
            {},
            {{FindingKind::kVerdictCut, 0, 62,
              u8"Вердикт «Все тес\u00adты успешно пройдены» содержит «Все тесты успешно "
              u8"пройдены» только до столбца 62 (там стоит мягкий перенос), поэтому прочитан "
              u8"как Bad."}}},
        Warned{"a non-breaking space between the dropped words",
               {u8"17 09:12:05 12\u00a01 Ivan Petrov(Программирование - C++) Max 10 " +
                std::u8string(kOk)},
               u8"09:00",
               {},
               {{FindingKind::kLookAlike, 0, 15,
                 u8"В столбце 15 стоит неразрывный пробел; строка прочитана так: первое поле "
                 u8"«17», имя «Petrov», задача 2 «Max», результат «10», вердикт Ok."}}},
        Warned{"a look-alike after leading and doubled blanks",
               {u8"  17  09:12:05 1 1 Pe\u00a0trov(Программирование - C++) Max 10"},
               u8"09:00",
               {},
               {{FindingKind::kLookAlike, 0, 22,
                 u8"В столбце 22 стоит неразрывный пробел; строка прочитана так: первое поле "
                 u8"«17», имя «Pe\u00a0trov», задача 2 «Max», результат «10», вердикт Bad."}}},
        Warned{"a tab in the first field and a '?' in the name",
               {Line(u8"1\t7", u8"09:12:05", u8"Pe?rov", u8"Max 10")},
               u8"09:00",
               {19},
               {{FindingKind::kLookAlike, 0, 2,
                 u8"В столбце 2 стоит табуляция (и ещё таких знаков: 1); строка прочитана так: "
                 u8"первое поле «1\t7», имя «Pe?rov», задача 2 «Max», результат «10», вердикт "
                 u8"Bad."}}},
        Warned{
            "nothing said of the course part or of a plain verdict",
            {u8"17 09:12:05 1 1 Petrov(Программирование - C\u00a0++) Max 10 Неверный\u00a0ответ"},
            u8"09:00",
            {},
            {}},
        Warned{"a start time with a dot",
               {kGood},
               u8"9.00",
               {},
               {{FindingKind::kStartTimeForm, std::nullopt, 0,
                 u8"Время начала «9.00» записано не как часы:минуты[:секунды] цифрами; оно "
                 u8"прочитано как 00:00:09."}}},
        Warned{"an empty start time",
               {kGood},
               u8"",
               {},
               {{FindingKind::kStartTimeForm, std::nullopt, 0,
                 u8"Время начала «» записано не как часы:минуты[:секунды] цифрами; оно "
                 u8"прочитано как 00:00:00."}}},
        Warned{"an empty protocol",
               {},
               u8"09:00",
               {},
               {{FindingKind::kEmptyProtocol, std::nullopt, 0, u8"Протокол пуст: фантомов нет."}}},
        Warned{"a protocol pasted twice over",
               {kGood, Line(u8"18", u8"09:13:05", u8"Ivanov", u8"Sum 1"), kGood,
                Line(u8"18", u8"09:13:05", u8"Ivanov", u8"Sum 1"), kGood},
               u8"09:00",
               {},
               {{FindingKind::kRepeatedLine, 2, 1, u8"Строка 2 повторяет строку 0."},
                {FindingKind::kRepeatedLine, 3, 1, u8"Строка 3 повторяет строку 1."},
                {FindingKind::kRepeatedLine, 4, 1, u8"Строка 4 повторяет строку 0."}}}));

TEST(RepeatedLines, FindsRepeatsAmongManyShortLines) {
  // Far more lines than the first table was sized for.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::to_string(i % 7000) + "\n";
  RepeatedLines repeated(text);
  LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);) repeated.Add(line);
  const auto pairs = repeated.Pairs();
  ASSERT_EQ(pairs.size(), 13000u);
  EXPECT_EQ(pairs.front(), (std::pair<std::size_t, std::size_t>{7000, 0}));
  EXPECT_EQ(pairs.back(), (std::pair<std::size_t, std::size_t>{19999, 5999}));
}

TEST(RepeatedLines, TellsLinesWithTheSameEndsApart) {
  // Same length, same first 16 and last 8 bytes: only the middle differs.
  const std::string text =
      "0123456789abcdefMIDDLE-Azyxwvuts\n0123456789abcdefMIDDLE-Bzyxwvuts\n"
      "0123456789abcdefMIDDLE-Azyxwvuts\n";
  RepeatedLines repeated(text);
  LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);) repeated.Add(line);
  EXPECT_EQ(repeated.Pairs(), (std::vector<std::pair<std::size_t, std::size_t>>{{2, 0}}));
}

struct ColumnCase {
  std::string raw;
  std::size_t offset;  // in the tidied line
  std::size_t column;
};

TEST(RawColumn, CountsTheLineAsItStands) {
  const ColumnCase cases[] = {
      {"a b", 0, 1},     {"a b", 2, 3}, {"  a  b", 0, 3}, {"  a  b", 2, 6},
      {"a   b c", 3, 6}, {"ab", 2, 3},  {"", 0, 1},       {"a\t b", 2, 3},
  };
  for (const ColumnCase& c : cases) {
    EXPECT_EQ(RawColumn(c.raw, c.offset), c.column) << '"' << c.raw << "\" at " << c.offset;
  }
}

TEST(ClockTimes, FormAndText) {
  const std::pair<std::string_view, bool> forms[] = {
      {"09:00", true},    {"9:00:00", true}, {"123:4:5", true}, {"9.00", false},
      {"9", false},       {"", false},       {":00", false},    {"09:", false},
      {"1:2:3:4", false}, {"9\xf7", false},  {" 9:00", false},
  };
  for (const auto& [text, form] : forms) EXPECT_EQ(IsClockTimeForm(text), form) << text;
  EXPECT_EQ(ClockText(0), "00:00:00");
  EXPECT_EQ(ClockText(9 * 3600 + 5), "09:00:05");
  EXPECT_EQ(ClockText(100 * 3600 + 61), "100:01:01");
  EXPECT_EQ(ClockText(-3600), "-01:00:00");
}

}  // namespace
}  // namespace wraithen
