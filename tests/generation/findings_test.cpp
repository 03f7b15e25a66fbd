// How a run says what it read: the explanation of every unreadable line, the
// warnings for lines read otherwise than they look, and that none of it
// changes the run's own result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generation/explanations.h"
#include "generation/findings.h"
#include "generation/phantom_generator.h"
#include "generation/phrases.h"
#include "generation/protocol_line.h"
#include "generation/repeated_lines.h"
#include "generation/russian_text.h"
#include "generation/text_helpers.h"
#include "generation/text_lines.h"
#include "tests/support/generation.h"

namespace wraithen {
namespace {

// Texts are written in UTF-8 here and compared as the logic's Windows-1251.
std::string W(std::u8string_view text) { return Cp1251(text); }

// A protocol line as the judging system prints it, in UTF-8.
std::u8string Line(std::u8string_view first, std::u8string_view time, std::u8string_view name,
                   std::u8string_view tail) {
  // For example, Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10") gives "17 09:12:05 1 1
  // Petrov(Программирование - C++) Max 10". The course marker is glued straight to the name.
  return std::u8string(first) + u8" " + std::u8string(time) + u8" 1 1 " + std::u8string(name) +
         u8"(Программирование - C++) " + std::u8string(tail);
}

// Expected sentences below read lines whose tail ends with this phrase as verdict Ok.
constexpr std::u8string_view kOk = u8"Все тесты успешно пройдены";

// Everything one run gives, kept together so that each test can check the report, the findings and
// the text side by side.
struct Outcome {
  GenerationReport report;
  std::vector<Finding> findings;
  // A copy of the phantom text, taken because the run's buffer is local to RunOn.
  std::string text;
  // What stands below a failure's message.
  std::vector<std::string> explanation;
};

// RunOn converts the tasks, lines and start time to Windows-1251 and sizes the buffer for the
// protocol. It runs the generation with a FindingList as sink and builds the failure explanation
// from what it found. The replaced offsets are passed through unchanged.
Outcome RunOn(std::u8string_view tasks, const std::vector<std::u8string>& lines,
              std::u8string_view start = u8"09:00", CompetitionType type = ctTeam,
              std::vector<std::size_t> replaced = {}) {
  std::string taskText = W(tasks);
  std::string protocol;
  // Every line, the last one too, ends with "\r\n", so the protocol ends with a line break.
  for (const auto& line : lines) protocol += W(line) + "\r\n";
  const std::string startTime = W(start);
  // The buffer is sized by MaxPhantomTextSize from the protocol's length; the run writes the
  // phantom text into it.
  std::vector<char> buffer(MaxPhantomTextSize(protocol.size()));
  TaskList list;
  FindingList sink;
  Outcome run;
  // The run takes the task text, protocol, start time, type and replaced offsets as one argument,
  // filling list and sink as it goes.
  run.report = RunGeneration(buffer, {taskText, protocol, startTime, type, replaced}, list, sink);
  run.findings = sink.findings;
  run.text = std::string(run.report.result.text());
  // The explanation is built on every run, successful or not, so tests can check that a run
  // without failure has its own explanation too.
  run.explanation = FailureExplanation(run.findings, run.report);
  return run;
}

// A note as a test expects it: its column (0 for none) and its sentence.
struct Note {
  // Columns count from 1, as the expected sentences do; 0 means the note names no column.
  std::size_t column;
  std::u8string text;
  // Set only for a note that names another line, as each note of a repeated line does.
  std::optional<std::size_t> line = {};
};

// The notes as "COLUMN: TEXT" lines (and "@LINE" where a note names another
// line), so that a difference shows as text.
std::vector<std::string> Shown(const std::vector<FindingNote>& notes) {
  std::vector<std::string> shown;
  for (const FindingNote& note : notes) {
    shown.push_back(std::to_string(note.column) +
                    (note.line ? "@" + std::to_string(*note.line) : "") + ": " + note.text);
  }
  return shown;
}

// This overload is for the test's own notes. W turns their UTF-8 text into Windows-1251, so both
// overloads give the same bytes for the same note.
std::vector<std::string> Shown(const std::vector<Note>& notes) {
  std::vector<std::string> shown;
  for (const Note& note : notes) {
    // The same "COLUMN[@LINE]: TEXT" form as the overload above, so that the two lists compare
    // line by line.
    shown.push_back(std::to_string(note.column) +
                    (note.line ? "@" + std::to_string(*note.line) : "") + ": " + W(note.text));
  }
  return shown;
}

// A case of one unreadable protocol line. It holds the task list, the line, the start time, the
// expected kind and column of the first finding, and that finding's notes in order.
struct Explained {
  const char* what;
  std::u8string tasks;
  std::u8string line;
  std::u8string start;
  FindingKind kind;
  std::size_t column;
  std::vector<Note> notes;
};

// Lets gtest name a case by its description rather than by dumping its fields.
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
  // The finding's message and the failure's message are one and the same text.
  EXPECT_EQ(finding.message, run.report.result.failure()->message);
  // The notes are compared as rendered text, so a mismatch shows which sentence or column differs.
  EXPECT_EQ(Shown(finding.notes), Shown(c.notes));
  // Below the message: the same sentences, then that no other line failed.
  std::vector<std::string> expected;
  // The explanation is the notes' sentences in the same order, followed by the closing sentence.
  // With a single-line protocol, that sentence always says that the other lines read.
  for (const Note& note : c.notes) expected.push_back(W(note.text));
  expected.push_back(W(u8"Другие строки протокола читаются."));
  EXPECT_EQ(run.explanation, expected);
}

// Columns count from 1, one per Windows-1251 character. For Line(u8"17", u8"09:12:05", u8"Petrov",
// u8"Min 10"), the prefix up to and including ") " is 47 characters, so the problem words start at
// column 48. With first field "1" and name "N" they start at column 42.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExplainsUnreadableLines,
    testing::Values(
        Explained{"an entry time before the start",
                  u8"Sum\nMax",
                  Line(u8"17", u8"08:12:05", u8"Petrov", u8"Max 10"),
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  4,
                  {{4,
                    u8"Время посылки «08:12:05» прочитано как 08:12:05, а начало соревнования "
                    u8"— как 09:00:00: посылка раньше начала."}}},
        Explained{"a table header",
                  u8"Sum",
                  u8"ID Время Участник Задача Результат Вердикт",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  4,
                  {{4,
                    u8"Второе слово строки «Время» — не время: оно прочитано как 00:00:00, а "
                    u8"начало соревнования — как 09:00:00."},
                   {0, u8"Похоже на заголовок таблицы: удалите строку."}}},
        Explained{"a second word with nothing after it",
                  u8"Sum",
                  u8"ID Время",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  4,
                  {{4,
                    u8"Второе слово строки «Время» — последнее, а время посылки читается только "
                    u8"до пробела после него: оно прочитано как 00:00:00, а начало "
                    u8"соревнования — как 09:00:00."},
                   {0, u8"Похоже на заголовок таблицы: удалите строку."}}},
        Explained{"a second word with a digit is no header",
                  u8"Sum",
                  u8"17 9h12 1 1 Petrov Max 10",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  4,
                  {{4,
                    u8"Второе слово строки «9h12» — не время: оно прочитано как 00:00:09, а "
                    u8"начало соревнования — как 09:00:00."}}},
        Explained{"an empty line",
                  u8"Sum",
                  u8"",
                  u8"10:30:15",
                  FindingKind::kEarlyLine,
                  1,
                  {{0,
                    u8"Строка пуста: время посылки прочитано как 00:00:00, а начало "
                    u8"соревнования — как 10:30:15."}}},
        Explained{"a line of blanks is empty too",
                  u8"Sum",
                  u8"    ",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  1,
                  {{0,
                    u8"Строка пуста: время посылки прочитано как 00:00:00, а начало "
                    u8"соревнования — как 09:00:00."}}},
        // The marker stands in the line: not a header, whatever its second word.
        Explained{"columns apart by tabs",
                  u8"Max",
                  u8"17\t09:12:05\t12\t1\tPetrov(Программирование - C++)\tMax\t10",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  3,
                  {{42,
                    u8"Второе слово строки «-» — не время: оно прочитано как 00:00:00, а "
                    u8"начало соревнования — как 09:00:00."},
                   {3,
                    u8"В столбце 3 вместо пробела стоит табуляция: слова разделяет только "
                    u8"пробел."}}},
        Explained{"one word only",
                  u8"Max",
                  u8"17\t09:12:05",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  3,
                  {{0,
                    u8"В строке нет второго слова, отделённого пробелом: время посылки "
                    u8"прочитано как 00:00:00, а начало соревнования — как 09:00:00."},
                   {3,
                    u8"В столбце 3 вместо пробела стоит табуляция: слова разделяет только "
                    u8"пробел."}}},
        Explained{"a soft hyphen inside the entry time",
                  u8"Max",
                  u8"17 0\u00ad9:12:05 1 1 P(Программирование - C++) Max 10",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  5,
                  {{4,
                    u8"Второе слово строки «0\u00ad9:12:05» — не время: оно прочитано как "
                    u8"00:12:05, а начало соревнования — как 09:00:00."},
                   {5, u8"В столбце 5 стоит мягкий перенос."}}},
        Explained{"columns count the line as it stands, blanks and all",
                  u8"Sum",
                  u8"  17    08:00:00 1 1 A(Программирование - C) Sum 1",
                  u8"09:00",
                  FindingKind::kEarlyLine,
                  9,
                  {{9,
                    u8"Время посылки «08:00:00» прочитано как 08:00:00, а начало "
                    u8"соревнования — как 09:00:00: посылка раньше начала."}}},
        Explained{"no course marker",
                  u8"Sum",
                  u8"17 09:12:05 12 1 Petrov Sum 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  18,
                  {{0, u8"В строке нет «Программирование - »."}}},
        Explained{"the marker without its bracket",
                  u8"Sum",
                  u8"17 09:12:05 12 1 Petrov(Программирование - C++ Sum 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  25,
                  {{25, u8"После «Программирование - » в столбце 25 нет закрывающей скобки «)»."}}},
        Explained{"the marker among the dropped words",
                  u8"Sum",
                  u8"17 09:12:05 Программирование - C++) Sum 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  13,
                  {{0, u8"В строке нет «Программирование - »."},
                   {13,
                    u8"«Программирование - » стоит в столбце 13, среди первых четырёх слов "
                    u8"строки, а там его не ищут."}}},
        Explained{"a non-breaking space takes the marker in among the first words",
                  u8"Sum",
                  u8"17 09:12:05\u00a012 1 Petrov(Программирование - C++) Sum 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  12,
                  {{0, u8"В строке нет «Программирование - »."},
                   {25,
                    u8"«Программирование - » стоит в столбце 25, среди первых четырёх слов "
                    u8"строки, а там его не ищут."},
                   {12,
                    u8"В столбце 12 вместо пробела стоит неразрывный пробел: слова разделяет "
                    u8"только пробел."}}},
        Explained{"a soft hyphen inside the marker",
                  u8"Max",
                  u8"17 09:12:05 1 1 P(Пр\u00adограммирование - C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  21,
                  {{0, u8"В строке нет «Программирование - »."},
                   {19, u8"Похожий текст «Пр\u00adограммирование - » стоит в столбце 19."},
                   {21, u8"В столбце 21 стоит мягкий перенос."}}},
        Explained{"an en dash for the hyphen",
                  u8"Max",
                  u8"17 09:12:05 12 1 P(Программирование – C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  37,
                  {{0, u8"В строке нет «Программирование - »."},
                   {20, u8"Похожий текст «Программирование – » стоит в столбце 20."},
                   {37, u8"В столбце 37 вместо «-» стоит короткое тире «–»."}}},
        Explained{"an em dash and a non-breaking space",
                  u8"Max",
                  u8"17 09:12:05 12 1 P(Программирование\u00a0— C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  36,
                  {{0, u8"В строке нет «Программирование - »."},
                   {20, u8"Похожий текст «Программирование\u00a0— » стоит в столбце 20."},
                   {36, u8"В столбце 36 вместо пробела стоит неразрывный пробел."},
                   {37, u8"В столбце 37 вместо «-» стоит длинное тире «—»."}}},
        Explained{"Latin look-alike letters",
                  u8"Max",
                  u8"17 09:12:05 12 1 P(Пpoграммирование - C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  21,
                  {{0, u8"В строке нет «Программирование - »."},
                   {20, u8"Похожий текст «Пpoграммирование - » стоит в столбце 20."},
                   {21, u8"В столбце 21 вместо русской «р» стоит латинская «p»."},
                   {22, u8"В столбце 22 вместо русской «о» стоит латинская «o»."}}},
        Explained{"no blank before the hyphen",
                  u8"Max",
                  u8"17 09:12:05 12 1 P(Программирование- C++) Max 10",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  36,
                  {{0, u8"В строке нет «Программирование - »."},
                   {20, u8"Похожий текст «Программирование- » стоит в столбце 20."},
                   {36, u8"В столбце 36 нет пробела перед «-»."}}},
        Explained{"a plain '?' inside the marker may stand for a lost character",
                  u8"Sum",
                  u8"1 09:00:00 1 1 P(Програм?мирование - C) Sum 1",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  25,
                  {{0, u8"В строке нет «Программирование - »."},
                   {18, u8"Похожий текст «Програм?мирование - » стоит в столбце 18."},
                   {25,
                    u8"В столбце 25 стоит «?» (возможно, так записан знак, которого нет в "
                    u8"Windows-1251)."}}},
        Explained{"a marker past the cut of a long line",
                  u8"Sum",
                  u8"1 09:00:00 1 1 " + std::u8string(kMaxLineLength, u8'x') +
                      u8"P(Программирование - C) Sum 1",
                  u8"09:00",
                  FindingKind::kUnknownCourse,
                  16,
                  {{0, u8"В строке нет «Программирование - »."},
                   {4097, u8"Строка длиннее 4096 знаков; прочитаны первые 4096."}}},
        // The try at the end of the line, verdict and all, is not said.
        Explained{"no task ends with the problem words",
                  u8"Sum\nMax",
                  Line(u8"17", u8"09:12:05", u8"Petrov", u8"Min 10 Неверный ответ"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  48,
                  {{48, u8"Текст задачи «Min»: ни одна задача так не оканчивается."}}},
        Explained{"problem words with nothing after them",
                  u8"Sum\nMax",
                  Line(u8"17", u8"09:12:05", u8"Petrov", u8"Min"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  48,
                  {{48, u8"Текст задачи «Min»: ни одна задача так не оканчивается."}}},
        Explained{"problem words that end two tasks",
                  u8"Task A\nProblem A",
                  Line(u8"1", u8"09:00:00", u8"N", u8"A 10"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  42,
                  {{42, u8"Текст задачи «A»: так оканчиваются задачи 1 «Task A», 2 «Problem A»."}}},
        Explained{"problem words that end many tasks",
                  u8"A A\nB A\nC A\nD A\nE A\nF A",
                  Line(u8"1", u8"09:00:00", u8"N", u8"A 10"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  42,
                  {{42,
                    u8"Текст задачи «A»: так оканчиваются задачи 1 «A A», 2 «B A», 3 «C A» и "
                    u8"ещё 3 задачи."}}},
        Explained{"a Latin letter in the problem words",
                  u8"Сумма двух чисел\nMax",
                  Line(u8"1", u8"09:00:00", u8"N", u8"Cумма двух чисел 10"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  42,
                  {{42, u8"Текст задачи «Cумма двух чисел»: ни одна задача так не оканчивается."},
                   {42,
                    u8"Если читать похожие знаки как обычные, так оканчивается задача 1 "
                    u8"«Сумма двух чисел»."},
                   {42, u8"В столбце 42 вместо русской «С» стоит латинская «C»."}}},
        Explained{"a Latin letter in the task's name",
                  u8"Max\nCумма двух чисел",
                  Line(u8"1", u8"09:00:00", u8"N", u8"Сумма двух чисел 10"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  42,
                  {{42, u8"Текст задачи «Сумма двух чисел»: ни одна задача так не оканчивается."},
                   {0,
                    u8"Если читать похожие знаки как обычные, так оканчивается задача 2 "
                    u8"«Cумма двух чисел»."},
                   {0,
                    u8"В названии задачи 2 «Cумма двух чисел» на месте 1 вместо русской «С» "
                    u8"стоит латинская «C»."}}},
        Explained{"a '?' in the problem words",
                  u8"Сумма\nMax",
                  Line(u8"1", u8"09:00:00", u8"N", u8"Сум?ма 10"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  45,
                  {{42, u8"Текст задачи «Сум?ма»: ни одна задача так не оканчивается."},
                   {45,
                    u8"Если читать похожие знаки как обычные, так оканчивается задача 1 "
                    u8"«Сумма»."},
                   {45,
                    u8"В столбце 45 стоит «?» (возможно, так записан знак, которого нет в "
                    u8"Windows-1251)."}}},
        Explained{"a non-breaking space in the problem words",
                  u8"Sum\nMax",
                  Line(u8"1", u8"09:00:00", u8"N", u8"Max\u00a010"),
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  45,
                  {{42, u8"Текст задачи «Max\u00a010»: ни одна задача так не оканчивается."},
                   {45,
                    u8"В тексте задачи в столбце 45 вместо пробела стоит неразрывный "
                    u8"пробел."}}},
        // Dropped after the ")" as a blank would be, a non-breaking space
        // there changes nothing: the tab that does is named.
        Explained{"a non-breaking space after the course and a tab in the problem words",
                  u8"Max Task",
                  u8"1 09:00:00 1 1 N(Программирование - C++)\u00a0Mix\tTask 10",
                  u8"09:00",
                  FindingKind::kUnknownTask,
                  45,
                  {{42, u8"Текст задачи «Mix\tTask»: ни одна задача так не оканчивается."},
                   {45, u8"В тексте задачи в столбце 45 вместо пробела стоит табуляция."}}}));

// The fifth argument gives the offset 21 of the replaced character, counted from 0 in the
// protocol. The note and the finding name it as column 22. Without that offset, the "?" would get
// the note of the plain '?' case above.
TEST(ExplainsUnreadableLines, AZeroWidthCharacterInsideTheMarker) {
  // U+200B has no Windows-1251 form: the boundary made it "?" and says where.
  const std::u8string line = u8"1 09:00:00 1 1 P(Прог?раммирование - C) Sum 1";
  const Outcome run = RunOn(u8"Sum", {line}, u8"09:00", ctTeam, {21});
  ASSERT_FALSE(run.findings.empty());
  EXPECT_EQ(run.findings.front().kind, FindingKind::kUnknownCourse);
  EXPECT_EQ(run.findings.front().column, 22u);
  EXPECT_EQ(Shown(run.findings.front().notes),
            Shown(std::vector<Note>{
                {0, u8"В строке нет «Программирование - »."},
                {18, u8"Похожий текст «Прог?раммирование - » стоит в столбце 18."},
                {22, u8"В столбце 22 стоит знак, которого нет в Windows-1251 (он стал «?»)."}}));
}

// An empty task list is said once, on the task list; the lines it leaves
// unreadable keep their own errors, without it.
TEST(ExplainsTheTaskList, SaysOnceThatItIsEmpty) {
  // Each line names a task, but no task can be matched because the list has none.
  const std::vector<std::u8string> lines = {Line(u8"1", u8"09:00:00", u8"N", u8"Sum 10"),
                                            Line(u8"2", u8"09:00:00", u8"N", u8"Max 10"),
                                            Line(u8"3", u8"09:00:00", u8"N", u8"Sum 11")};
  // The task list has two lines, the second only a blank, so it holds no task.
  const Outcome run = RunOn(u8"\n \n", lines);
  ASSERT_TRUE(run.report.result.failure());
  // The failure stays that of the first unreadable line, 0, even though the task list caused it.
  EXPECT_EQ(run.report.result.failure()->message,
            std::string(LineErrorPrefix) + "0" + std::string(UnknownTaskEnding));
  std::vector<std::string> listed;
  // Each finding is shown as its kind's name, its line or "-" when it has none, and its text. The
  // order of findings is part of what is compared.
  for (const Finding& finding : run.findings) {
    listed.push_back(std::string(KindInfo(finding.kind).name) + " " +
                     (finding.line ? std::to_string(*finding.line) : "-") + " " + finding.Text());
  }
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "empty-task-list - " + W(u8"Список задач пуст."),
                        "unknown-task 0 " + W(u8"Ошибка в строке 0 (неизвестная задача)."),
                        "unknown-task 1 " + W(u8"Ошибка в строке 1 (неизвестная задача)."),
                        "unknown-task 2 " + W(u8"Ошибка в строке 2 (неизвестная задача)."),
                    }));
  // The empty-list finding comes first and is about the task list, not about any line.
  EXPECT_EQ(run.findings.front().subject, Subject::kTaskList);
  EXPECT_EQ(run.explanation, (std::vector<std::string>{
                                 W(u8"Список задач пуст."),
                                 W(u8"Не читаются и другие строки: 1, 2."),
                             }));
}

TEST(ChecksTheWholeProtocol, TellsTheOtherUnreadableLines) {
  std::vector<std::u8string> lines;
  // The lines at indexes 1, 5, 9 and 13 read; the other 12 are "x" and do not.
  for (int i = 0; i < 16; ++i) {
    lines.push_back(i % 4 == 1 ? Line(u8"1", u8"09:00:00", u8"N", u8"Sum 1") : u8"x");
  }
  const Outcome run = RunOn(u8"Sum", lines);
  ASSERT_TRUE(run.report.result.failure());
  // The failure is the first unreadable line, 0.
  EXPECT_EQ(run.report.result.failure()->line, 0u);
  // 12 unreadable lines less the failure's own gives 11.
  EXPECT_EQ(run.report.otherUnreadableCount, 11u);
  EXPECT_EQ(run.report.otherUnreadable,
            (std::vector<std::size_t>{2, 3, 4, 6, 7, 8, 10, 11, 12, 14}));
  EXPECT_EQ(run.explanation.back(),
            W(u8"Не читаются и другие строки: 2, 3, 4, 6, 7, 8, 10, 11, 12, 14 и ещё 1 строка."));
  std::vector<std::size_t> errors;
  for (const Finding& finding : run.findings) {
    if (finding.severity() == Severity::kError) errors.push_back(*finding.line);
  }
  EXPECT_EQ(errors, (std::vector<std::size_t>{0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15}));
  // A failed run gives no phantom text.
  EXPECT_TRUE(run.text.empty());
}

// A sink that lists only its first findings is given the rest to count: one
// Count of the same kind in the place of each finding it did not want, and
// every finding it is given exactly as in full.
TEST(ChecksTheWholeProtocol, GivesASinkThatCountsTheSameFindings) {
  // Both Add and Count append to one list of events, so the test checks the order of full findings
  // and counts together against the full run.
  struct Counting : FindingSink {
    explicit Counting(std::size_t limit) : wanted(limit) {}
    void Add(Finding finding) override { events.emplace_back(std::move(finding)); }
    // Counted kinds are in events too, so once `wanted` events are in, every later finding goes to
    // Count.
    bool WantsInFull(FindingKind) const override { return events.size() < wanted; }
    void Count(FindingKind kind) override { events.emplace_back(kind); }
    std::size_t wanted;
    std::vector<std::variant<Finding, FindingKind>> events;
  };
  // Broken lines of each kind, a look-alike read anyway, a repeat.
  const std::vector<std::u8string> lines = {
      u8"x",
      Line(u8"1", u8"09:00:00", u8"N", u8"Sum 10"),
      Line(u8"2", u8"09:00:00", u8"N", u8"Mаx 10"),
      Line(u8"3", u8"08:00:00", u8"N", u8"Sum 10"),
      Line(u8"4", u8"09:00:00", u8"N", u8"Min 10"),
      u8"x",
      Line(u8"1", u8"09:00:00", u8"N", u8"Sum 10"),
      Line(u8"5", u8"09:00:00", u8"Nа", u8"Sum " + std::u8string(kOk)),
  };
  // The list is run once with tasks and once with an empty task list, so the empty-list finding is
  // also cut off and counted.
  for (const std::u8string_view tasks : {u8"Sum\nMax", u8""}) {
    const Outcome full = RunOn(tasks, lines);
    // At least six findings, so the limits below cover several kinds.
    ASSERT_GE(full.findings.size(), 6u);
    // The limit runs from 0, where every finding is counted, to the full number, where none is.
    for (std::size_t wanted = 0; wanted <= full.findings.size(); ++wanted) {
      SCOPED_TRACE(wanted);
      std::string taskText = W(tasks);
      std::string protocol;
      for (const auto& line : lines) protocol += W(line) + "\r\n";
      const std::string start = W(u8"09:00");
      // The buffer is sized as in RunOn, so this run differs from the full one only in its sink.
      std::vector<char> buffer(MaxPhantomTextSize(protocol.size()));
      TaskList list;
      Counting sink(wanted);
      const GenerationReport report =
          RunGeneration(buffer, {taskText, protocol, start, ctTeam, {}}, list, sink);
      // The limit changes neither the failure nor the other unreadable lines that the report
      // lists.
      EXPECT_EQ(report.result.failure(), full.report.result.failure());
      EXPECT_EQ(report.otherUnreadable, full.report.otherUnreadable);
      // There is one event per finding of the full run, in the same positions.
      ASSERT_EQ(sink.events.size(), full.findings.size());
      for (std::size_t k = 0; k < sink.events.size(); ++k) {
        if (const auto* finding = std::get_if<Finding>(&sink.events[k])) {
          EXPECT_EQ(*finding, full.findings[k]) << k;
        } else {
          // A count appears only at or after the limit, and with the kind of the finding that
          // stood there.
          EXPECT_GE(k, wanted);
          EXPECT_EQ(std::get<FindingKind>(sink.events[k]), full.findings[k].kind) << k;
        }
      }
    }
  }
}

// Counts are said with the noun in the form the number takes.
TEST(ChecksTheWholeProtocol, SaysCountsInTheirPluralForms) {
  // At most three line numbers are shown; the rest of the count is said as a number.
  const std::vector<std::size_t> listed = {2, 3, 4};
  const struct {
    std::size_t count;
    std::u8string sentence;
  } others[] = {
      {0, u8"Другие строки протокола читаются."},
      {1, u8"Не читается и строка 2."},
      {3, u8"Не читаются и другие строки: 2, 3, 4."},
      {4, u8"Не читаются и другие строки: 2, 3, 4 и ещё 1 строка."},
      {5, u8"Не читаются и другие строки: 2, 3, 4 и ещё 2 строки."},
      {8, u8"Не читаются и другие строки: 2, 3, 4 и ещё 5 строк."},
      {14, u8"Не читаются и другие строки: 2, 3, 4 и ещё 11 строк."},
      {24, u8"Не читаются и другие строки: 2, 3, 4 и ещё 21 строка."},
      {115, u8"Не читаются и другие строки: 2, 3, 4 и ещё 112 строк."},
      {125, u8"Не читаются и другие строки: 2, 3, 4 и ещё 122 строки."},
  };
  for (const auto& c : others) {
    const std::span<const std::size_t> shown(listed.data(), std::min(c.count, listed.size()));
    EXPECT_EQ(OtherUnreadable(c.count, shown), W(c.sentence)) << c.count;
  }
  // These are the Russian plural forms. Numbers ending in 1, except those ending in 11, take the
  // first form (1, 21, 101). Endings 2 to 4, except 12 to 14, take the second (22, 1004). All
  // others take the third (0, 5, 11, 14, 111, 1011).
  const std::pair<std::size_t, std::u8string_view> forms[] = {
      {0, u8"строк"},    {1, u8"строка"},  {2, u8"строки"},    {4, u8"строки"},   {5, u8"строк"},
      {11, u8"строк"},   {12, u8"строк"},  {14, u8"строк"},    {21, u8"строка"},  {22, u8"строки"},
      {101, u8"строка"}, {111, u8"строк"}, {1004, u8"строки"}, {1011, u8"строк"},
  };
  for (const auto& [n, form] : forms)
    EXPECT_TRUE(PluralForm(n, u8"строка", u8"строки", u8"строк") == form) << n;
}

// A good line for task Sum whose verdict phrase ends at character `column`
// (counted as the logic counts them, one a Windows-1251 byte).
std::u8string VerdictEndingAt(std::size_t column) {
  // The head is 47 characters, ending with the blank after "Sum 5".
  const std::u8string head = Line(u8"1", u8"09:00:00", u8"A", u8"Sum 5 ");
  // Counts characters of UTF-8 text by skipping its continuation bytes, those of the form
  // 10xxxxxx. Each character counted is then one Windows-1251 byte.
  const auto characters = [](std::u8string_view text) {
    std::size_t count = 0;
    for (const char8_t c : text) count += (c & 0xc0) != 0x80;
    return count;
  };
  // Dots fill the gap so that the last character of kOk stands at `column`. kOk is 26 characters,
  // so column 100 gets 100 − 47 − 26 = 27 dots. The size is unsigned, so column must be at least
  // 73.
  return head + std::u8string(column - characters(head) - characters(kOk), u8'.') +
         std::u8string(kOk);
}

// A protocol that must give the same result with and without the search for findings.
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
  // Both competition types are run, as the phantom text depends on the type.
  for (const CompetitionType type : {ctTeam, ctIndividual}) {
    const Outcome run = RunOn(c.tasks, c.lines, c.start, type);
    std::string protocol;
    for (const auto& line : c.lines) protocol += W(line) + "\r\n";
    TaskList tasks;
    const std::string taskText = W(c.tasks);
    // The generator alone: the task list is rebuilt from the same Windows-1251 task lines, and the
    // protocol is the same one RunOn joins.
    const test::Generated alone =
        test::RebuildAndGenerate(tasks, SplitLines(taskText), protocol, W(c.start), type);
    const char* form = type == ctTeam ? "team" : "individual";
    // Equal text and an equal failure mean that the search for findings took nothing from the
    // run's own result.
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
        // Their hashes are kept in the front of the buffer that the phantom
        // text is written into from its end.
        SameResultCase{
            "many short lines, all alike", u8"T1\nT2\nT3",
            std::vector<std::u8string>(
                3000, u8"1 2147483647:2147483647:2147483647 3 4 Программирование - )xT3"),
            u8"-2147483648:-2147483648:-2147483648"},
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

// The list alternates "T" lines with blank lines, so only the 103 "T" lines count.
TEST(ExplainsTheTaskList, CountsItsLines) {
  std::u8string tasks;
  for (int i = 0; i < 103; ++i) tasks += u8"T\n \n";
  // The protocol line names task T and reads, so the task count is the only finding.
  const Outcome run = RunOn(tasks, {Line(u8"1", u8"09:10:00", u8"A", u8"T 1")});
  ASSERT_EQ(run.findings.size(), 1u);
  EXPECT_EQ(run.findings[0].kind, FindingKind::kTooManyTasks);
  // A finding on the task list names no protocol line.
  EXPECT_EQ(run.findings[0].line, std::nullopt);
  EXPECT_EQ(run.explanation, std::vector{W(u8"Непустых строк в списке задач: 103.")});
}

// A case where the run succeeds but a line reads otherwise than it looks. It holds the protocol
// lines, the start time, the offsets of characters replaced by "?", and the warnings expected in
// order.
struct Warned {
  const char* what;
  std::vector<std::u8string> lines;
  std::u8string start;
  // These are offsets counted from 0 in the whole Windows-1251 protocol, the "\r\n" of each line
  // included. A Line with first field "17", name "Pe?rov" and tail "Max 10" is 55 bytes with its
  // break, so offset 73 is the 19th character of the second line.
  std::vector<std::size_t> replaced;
  // Each expected warning: its kind, line, column and sentence.
  struct Expected {
    FindingKind kind;
    std::optional<std::size_t> line;
    std::size_t column;
    std::u8string sentence;
    std::vector<Note> notes = {};
  };
  std::vector<Expected> warnings;
};

void PrintTo(const Warned& c, std::ostream* os) { *os << c.what; }

class WarnsWhereALineReadsOtherwise : public testing::TestWithParam<Warned> {};

TEST_P(WarnsWhereALineReadsOtherwise, SayingHowItWasRead) {
  const Warned& c = GetParam();
  // The task list is fixed, so "Max" is always task 2 in the expected sentences.
  const Outcome run = RunOn(u8"Sum\nMax", c.lines, c.start, ctTeam, c.replaced);
  // No warning makes a run fail.
  EXPECT_FALSE(run.report.result.failure());
  std::vector<std::string> actual, expected;
  for (const Finding& finding : run.findings) {
    EXPECT_EQ(finding.severity(), Severity::kWarning);
    // Each finding becomes one "KIND LINE:COLUMN MESSAGE" line with its notes indented below it,
    // so a mismatch shows which finding or note differs and where.
    actual.push_back(std::string(KindInfo(finding.kind).name) + " " +
                     (finding.line ? std::to_string(*finding.line) : "-") + ":" +
                     std::to_string(finding.column) + " " + finding.message);
    for (const std::string& note : Shown(finding.notes)) actual.push_back("  " + note);
  }
  for (const auto& w : c.warnings) {
    expected.push_back(std::string(KindInfo(w.kind).name) + " " +
                       (w.line ? std::to_string(*w.line) : "-") + ":" + std::to_string(w.column) +
                       " " + W(w.sentence));
    for (const std::string& note : Shown(w.notes)) expected.push_back("  " + note);
  }
  EXPECT_EQ(actual, expected);
}

// A line that reads fully, for task Max with the Ok verdict, and warns of nothing; it is used
// wherever a case needs a plain line.
const std::u8string kGood =
    Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 " + std::u8string(kOk));

// For example, in the first verdict case "Max 10 " takes columns 48 to 54 and "Все" begins at 55.
// The non-breaking space after "тесты" is therefore at 64, and the Latin "c" of the later case at
// 56.
INSTANTIATE_TEST_SUITE_P(
    Lines, WarnsWhereALineReadsOtherwise,
    testing::Values(
        Warned{"nothing to say", {kGood}, u8"09:00", {}, {}},
        Warned{"a non-breaking space in the verdict",
               {Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 Все тесты\u00a0успешно пройдены")},
               u8"09:00",
               {},
               {{FindingKind::kVerdictCut, 0, 64,
                 u8"Вердикт прочитан как Bad: в столбце 64 вместо пробела стоит неразрывный "
                 u8"пробел."}}},
        Warned{
            "a soft hyphen in the verdict",
            {Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 Все тес\u00adты успешно пройдены")},
            u8"09:00",
            {},
            {{FindingKind::kVerdictCut, 0, 62,
              u8"Вердикт прочитан как Bad: в столбце 62 стоит мягкий перенос."}}},
        // Letters and a "?" are no look-alikes the scan flags: the verdict's
        // own look finds them.
        Warned{"a Latin letter in the verdict",
               {Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 Вc\u0435 тесты успешно пройдены")},
               u8"09:00",
               {},
               {{FindingKind::kVerdictCut, 0, 56,
                 u8"Вердикт прочитан как Bad: в столбце 56 вместо русской «с» стоит латинская "
                 u8"«c»."}}},
        Warned{"a Latin letter in the verdict among other words",
               {Line(u8"17", u8"09:12:05", u8"Petrov",
                     u8"Max 10 Итог: Вc\u0435 тесты успешно пройдены!")},
               u8"09:00",
               {},
               {{FindingKind::kVerdictCut, 0, 62,
                 u8"Вердикт прочитан как Bad: в столбце 62 вместо русской «с» стоит латинская "
                 u8"«c»."}}},
        Warned{
            "look-alikes all over the verdict",
            {Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 Bce\u00a0тecты ycпешнo пpо?йдены")},
            u8"09:00",
            {},
            {{FindingKind::kVerdictCut,
              0,
              55,
              u8"Вердикт прочитан как Bad: в столбце 55 вместо русской «В» стоит латинская "
              u8"«B».",
              {{56, u8"В столбце 56 вместо русской «с» стоит латинская «c»."},
               {57, u8"В столбце 57 вместо русской «е» стоит латинская «e»."},
               {58, u8"В столбце 58 вместо пробела стоит неразрывный пробел."},
               {0, u8"И ещё 7 таких знаков."}}}}},
        Warned{"a '?' in the verdict",
               {Line(u8"17", u8"09:12:05", u8"Petrov", u8"Max 10 Все тесты успешно про?йдены")},
               u8"09:00",
               {},
               {{FindingKind::kVerdictCut, 0, 76,
                 u8"Вердикт прочитан как Bad: в столбце 76 стоит «?» (возможно, так записан "
                 u8"знак, которого нет в Windows-1251)."}}},
        Warned{"a non-breaking space between the dropped words",
               {u8"17 09:12:05 12\u00a01 Ivan Petrov(Программирование - C++) Max 10 " +
                std::u8string(kOk)},
               u8"09:00",
               {},
               {{FindingKind::kLookAlike, 0, 15,
                 u8"В столбце 15 вместо пробела стоит неразрывный пробел; строка прочитана так: "
                 u8"первое поле «17», имя «Petrov», задача 2 «Max», результат «10», вердикт "
                 u8"Ok."}}},
        Warned{"a look-alike after leading and doubled blanks",
               {u8"  17  09:12:05 1 1 Pe\u00a0trov(Программирование - C++) Max 10"},
               u8"09:00",
               {},
               {{FindingKind::kLookAlike, 0, 22,
                 u8"В столбце 22 вместо пробела стоит неразрывный пробел; строка прочитана так: "
                 u8"первое поле «17», имя «Pe\u00a0trov», задача 2 «Max», результат «10», "
                 u8"вердикт Bad."}}},
        // A column index off by the blanks that tidying drops would put the
        // course's non-breaking space among the problem words.
        Warned{"a look-alike of the course part after doubled blanks",
               {u8"17        09:12:05 1 1 Petrov(Программирование - C\u00a0++) Max 10"},
               u8"09:00",
               {},
               {}},
        Warned{"a tab in the first field and a '?' in the name",
               {Line(u8"1\t7", u8"09:12:05", u8"Pe?rov", u8"Max 10")},
               u8"09:00",
               {19},
               {{FindingKind::kLookAlike,
                 0,
                 2,
                 u8"В столбце 2 вместо пробела стоит табуляция; строка прочитана так: первое "
                 u8"поле «1\t7», имя «Pe?rov», задача 2 «Max», результат «10», вердикт Bad.",
                 {{20,
                   u8"В столбце 20 стоит знак, которого нет в Windows-1251 (он стал "
                   u8"«?»)."}}}}},
        Warned{"a plain '?' in the name is the name's",
               {Line(u8"17", u8"09:12:05", u8"Pe?rov", u8"Max 10")},
               u8"09:00",
               {},
               {}},
        // Not seen, it leaves its blank to the name; and it cuts the digits.
        Warned{"soft hyphens where single characters are dropped",
               {u8"17 09:12:05 1 1 Petrov(\u00adПрограммирование - C++) Max 1\u00ad0 " +
                std::u8string(kOk)},
               u8"09:00",
               {},
               {{FindingKind::kLookAlike,
                 0,
                 24,
                 u8"В столбце 24 стоит мягкий перенос; строка прочитана так: первое поле «17», "
                 u8"имя «Petrov(», задача 2 «Max», результат «1», вердикт Ok.",
                 {{54, u8"В столбце 54 стоит мягкий перенос."}}}}},
        Warned{
            "nothing said of the course part or of a plain verdict",
            {u8"17 09:12:05 1 1 Petrov(Программирование - C\u00a0++) Max 10 Неверный\u00a0ответ"},
            u8"09:00",
            {},
            {}},
        Warned{"non-breaking spaces where single characters are dropped",
               {u8"17 09:12:05 1 1 Petrov\u00a0Программирование - C++)\u00a0Max 10\u00a0" +
                std::u8string(kOk)},
               u8"09:00",
               {},
               {}},
        Warned{"a line longer than it is read",
               {Line(u8"17", u8"09:12:05", u8"Petrov",
                     u8"Max 10 " + std::u8string(kMaxLineLength, u8'x'))},
               u8"09:00",
               {},
               {{FindingKind::kLongLine, 0, 4097,
                 u8"Строка длиннее 4096 знаков; прочитаны первые 4096."}}},
        Warned{"a start time with a dot",
               {kGood},
               u8"9.00",
               {},
               {{FindingKind::kStartTimeForm, std::nullopt, 0,
                 u8"Время начала «9.00» записано не как часы:минуты[:секунды] цифрами "
                 u8"(например, 09:00); оно прочитано как 00:00:09."}}},
        Warned{"an empty start time",
               {kGood},
               u8"",
               {},
               {{FindingKind::kStartTimeForm, std::nullopt, 0,
                 u8"Время начала «» записано не как часы:минуты[:секунды] цифрами (например, "
                 u8"09:00); оно прочитано как 00:00:00."}}},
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
               {{FindingKind::kRepeatedLine,
                 0,
                 1,
                 u8"Строка 0 повторяется в строках 2, 4.",
                 {{1, u8"Повтор строки 0.", 2}, {1, u8"Повтор строки 0.", 4}}},
                {FindingKind::kRepeatedLine,
                 1,
                 1,
                 u8"Строка 1 повторяется в строке 3.",
                 {{1, u8"Повтор строки 1.", 3}}}}},
        // U+2603 and U+2605 both became "?": the lines may have differed.
        Warned{"lines alike only through lost characters",
               {Line(u8"17", u8"09:12:05", u8"Pe?rov", u8"Max 10"),
                Line(u8"17", u8"09:12:05", u8"Pe?rov", u8"Max 10")},
               u8"09:00",
               {18, 73},
               {{FindingKind::kLookAlike, 0, 19,
                 u8"В столбце 19 стоит знак, которого нет в Windows-1251 (он стал «?»); строка "
                 u8"прочитана так: первое поле «17», имя «Pe?rov», задача 2 «Max», результат "
                 u8"«10», вердикт Bad."},
                {FindingKind::kLookAlike, 1, 19,
                 u8"В столбце 19 стоит знак, которого нет в Windows-1251 (он стал «?»); строка "
                 u8"прочитана так: первое поле «17», имя «Pe?rov», задача 2 «Max», результат "
                 u8"«10», вердикт Bad."}}},
        Warned{"lines alike with a '?' of their own",
               {Line(u8"17", u8"09:12:05", u8"Pe?rov", u8"Max 10"),
                Line(u8"17", u8"09:12:05", u8"Pe?rov", u8"Max 10")},
               u8"09:00",
               {},
               {{FindingKind::kRepeatedLine,
                 0,
                 1,
                 u8"Строка 0 повторяется в строке 1.",
                 {{1, u8"Повтор строки 0.", 1}}}}}));

// A line repeated many times is one finding, which lists the first repeats.
TEST(WarnsWhereALineReadsOtherwise, GroupsTheRepeatsOfALine) {
  std::vector<std::u8string> lines(kListedRepeats + 3, kGood);
  lines.insert(lines.begin() + 1, Line(u8"18", u8"09:13:05", u8"Ivanov", u8"Sum 1"));
  const Outcome run = RunOn(u8"Sum\nMax", lines);
  ASSERT_EQ(run.findings.size(), 1u);
  const Finding& finding = run.findings.front();
  EXPECT_EQ(finding.line, 0u);
  // The first kListedRepeats repeats are named and the last 2 are counted, one note each for the
  // named ones.
  EXPECT_EQ(finding.message,
            W(u8"Строка 0 повторяется в строках 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 и ещё в 2 "
              u8"строках."));
  ASSERT_EQ(finding.notes.size(), kListedRepeats);
  EXPECT_EQ(finding.notes.front().line, 2u);
  EXPECT_EQ(finding.notes.back().line, 11u);
}

// The repeats of `text`'s lines as "LINE: COUNT, LISTED..." texts, the
// hashes kept in a room of `room` bytes whose other user takes `taken`
// bytes of it for each line, at most `lineBytes`.
std::vector<std::string> RepeatsOf(std::string_view text, std::size_t listed,
                                   std::vector<std::size_t> skipped = {}, std::size_t room = 0,
                                   std::size_t taken = 0, std::size_t lineBytes = 1) {
  std::vector<char> roomBuffer(room, '#');
  // free is what the room's other user has left. The lambda lets RepeatedLines ask for the current
  // value each time, not the value at construction.
  std::size_t free = room;
  RepeatedLines repeated(
      text, roomBuffer, [&] { return free; }, lineBytes);
  LineCursor cursor(text);
  std::size_t i = 0;
  for (std::string_view line; cursor.Next(line); ++i) {
    // Each line, the other user takes `taken` bytes more, never going below zero. With 1 << 20
    // bytes and 400 per line, the room is all taken back after 2622 lines.
    free -= std::min(free, taken);
    // A skipped line keeps its place in the numbering but neither repeats nor is repeated.
    if (std::find(skipped.begin(), skipped.end(), i) != skipped.end()) repeated.Skip();
    else repeated.Add(line);
    // RepeatedLines must never use more of the room than is free at that moment, even as the free
    // part shrinks line by line.
    EXPECT_LE(repeated.RoomInUse(), free) << "line " << i;
  }
  std::vector<std::string> shown;
  for (const auto& repeat : repeated.Repeats(listed)) {
    std::string entry = std::to_string(repeat.line) + ": " + std::to_string(repeat.count);
    for (const std::size_t line : repeat.listed) entry += " " + std::to_string(line);
    shown.push_back(entry);
  }
  return shown;
}

TEST(RepeatedLines, FindsRepeatsAmongManyShortLines) {
  // Far more lines than the first table was sized for.
  std::string text;
  // The values 0 to 5999 occur three times (i, i + 7000, i + 14000), so each has 2 repeats. The
  // values 6000 to 6999 occur twice, since i + 14000 would be 20000 or more.
  for (int i = 0; i < 20000; ++i) text += std::to_string(i % 7000) + "\n";
  // At most two repeats are named per line.
  const auto repeats = RepeatsOf(text, 2);
  ASSERT_EQ(repeats.size(), 7000u);
  EXPECT_EQ(repeats.front(), "0: 2 7000 14000");
  EXPECT_EQ(repeats[5999], "5999: 2 12999 19999");
  EXPECT_EQ(repeats.back(), "6999: 1 13999");
}

TEST(RepeatedLines, ComparesLinesWhole) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::size_t> skipped;
    std::vector<std::string> repeats;
  } cases[] = {
      // Same length, same first 16 and last 8 bytes: only the middle differs.
      {"the same ends",
       "0123456789abcdefMIDDLE-Azyxwvuts\n0123456789abcdefMIDDLE-Bzyxwvuts\n"
       "0123456789abcdefMIDDLE-Azyxwvuts\n",
       {},
       {"0: 1 2"}},
      {"short lines", "a\nb\n\na\n\nab\nb\n", {}, {"0: 1 3", "1: 1 6", "2: 1 4"}},
      {"a skipped line neither repeats nor is repeated", "a\na\na\nb\nb\n", {0, 4}, {"1: 1 2"}},
      {"no line twice", "a\nb\nc\n", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(RepeatsOf(c.text, 10, c.skipped), c.repeats) << c.what;
}

// The hashes kept in the room the run lends, and moved out when the room is
// wanted back (as the phantom text grows towards them) or when the lines are
// more than it was made for, find the same.
// The repeats as RepeatsOf() shows them, found the plain way.
std::vector<std::string> PlainRepeats(std::string_view text, std::size_t listed,
                                      const std::vector<std::size_t>& skipped = {}) {
  // The first index of each line's text. The views point into `text`, which outlives the map.
  std::map<std::string_view, std::size_t> firstOf;
  // Keyed by first line, so the result comes out ordered by first line, as RepeatsOf lists it.
  std::map<std::size_t, std::pair<std::size_t, std::vector<std::size_t>>> groups;
  const auto lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::find(skipped.begin(), skipped.end(), i) != skipped.end()) continue;
    // try_emplace keeps the first index, so a later equal line finds the group it belongs to.
    const auto [at, added] = firstOf.try_emplace(lines[i], i);
    if (added) continue;
    auto& [count, shown] = groups[at->second];
    ++count;
    // Every repeat is counted, but only the first `listed` are named.
    if (shown.size() < listed) shown.push_back(i);
  }
  std::vector<std::string> shown;
  for (const auto& [line, group] : groups) {
    std::string entry = std::to_string(line) + ": " + std::to_string(group.first);
    for (const std::size_t repeat : group.second) entry += " " + std::to_string(repeat);
    shown.push_back(entry);
  }
  return shown;
}

TEST(RepeatedLines, KeepsItsHashesInTheRoomItIsLent) {
  // Lines as long as protocol lines, for which the room is made, and short
  // ones, of which more come than it was made for; with few repeats and
  // with many.
  std::vector<std::string> texts;
  // 2990 distinct values over 3000 lines gives few repeats; 700 gives many.
  for (const int distinct : {2990, 700}) {
    std::string longLines, shortLines;
    for (int i = 0; i < 3000; ++i) {
      // Each long line is 100 'x' followed by the number, close to a protocol line's length.
      longLines += std::string(100, 'x') + std::to_string(i % distinct) + "\n";
      shortLines += std::to_string(i % distinct) + "\n";
    }
    texts.push_back(longLines);
    texts.push_back(shortLines);
  }
  {
    // With a large room and 64 bytes per line, the hashes of the long lines do go into the room,
    // so the comparisons below cover that path.
    std::vector<char> room(1 << 20);
    RepeatedLines repeated(
        texts[0], room, [&] { return room.size(); }, 64);
    LineCursor cursor(texts[0]);
    for (std::string_view line; cursor.Next(line);) repeated.Add(line);
    EXPECT_GT(repeated.RoomInUse(), 0u);
  }
  const struct {
    const char* what;
    std::size_t room, taken, lineBytes;
  } cases[] = {
      {"no room", 0, 0, 64},
      {"room for all", 1 << 20, 0, 64},
      {"room that its other user takes back", 1 << 20, 400, 400},
      {"room for none", 1 << 10, 0, 64},
  };
  for (const std::string& text : texts) {
    for (const auto& c : cases) {
      EXPECT_EQ(RepeatsOf(text, 3, {5, 705}, c.room, c.taken, c.lineBytes),
                PlainRepeats(text, 3, {5, 705}))
          << c.what;
      EXPECT_EQ(RepeatsOf(text, 3, {}, c.room, c.taken, c.lineBytes), PlainRepeats(text, 3))
          << c.what;
    }
  }
}

// For each character of the tidied line, where it stands in the line: the
// index that every column of a finding is taken from.
TEST(TidiedToRaw, FollowsTheTidying) {
  const struct {
    std::string raw;
    std::vector<std::size_t> index;
  } cases[] = {
      {"a b", {0, 1, 2, 3}},
      {"  a  b", {2, 3, 5, 6}},
      {"a   b c", {0, 1, 4, 5, 6, 7}},
      {"ab  ", {0, 1, 4}},
      {"", {0}},
      {"   ", {3}},
      {"a\t b", {0, 1, 2, 3, 4}},
      {"a \t  b ", {0, 1, 2, 3, 5, 7}},
  };
  // The index has one entry per tidied character plus the raw size at the end. In "  a  b", tidied
  // to "a b", 'a' is at 2, the blank at 3 (the first of its run) and 'b' at 5, ending with 6. A
  // tab is kept as it stands: "a\t b" does not change.
  for (const auto& c : cases) {
    EXPECT_EQ(TidiedToRaw(c.raw, NormaliseLine(c.raw)), c.index) << '"' << c.raw << '"';
  }
  // Every text of up to eight blanks, tabs and letters: each index names the
  // character kept, and the first blank of each run.
  const char pieces[] = {' ', '\t', 'a'};
  // Every string of length 0 to 8 over blank, tab and 'a': 3^8 = 6561 strings of length 8 alone.
  for (int size = 0; size <= 8; ++size) {
    int codes = 1;
    for (int k = 0; k < size; ++k) codes *= 3;
    for (int code = 0; code < codes; ++code) {
      std::string raw;
      // code is read as base-3 digits, lowest first, each digit picking one piece.
      for (int k = 0, rest = code; k < size; ++k, rest /= 3) raw += pieces[rest % 3];
      const std::string tidied = NormaliseLine(raw);
      const auto index = TidiedToRaw(raw, tidied);
      ASSERT_EQ(index.size(), tidied.size() + 1) << '"' << raw << '"';
      // The final entry is the raw size, even when trailing blanks were dropped.
      EXPECT_EQ(index.back(), raw.size()) << '"' << raw << '"';
      for (std::size_t j = 0; j < tidied.size(); ++j) {
        ASSERT_LT(index[j], raw.size()) << '"' << raw << '"';
        EXPECT_EQ(raw[index[j]], tidied[j]) << '"' << raw << "\" at " << j;
        if (j > 0) {
          // The indexes strictly increase, so tidying never reorders characters.
          EXPECT_LT(index[j - 1], index[j]) << '"' << raw << '"';
        }
        // A kept blank is always the first of its run in the raw line.
        EXPECT_FALSE(raw[index[j]] == ' ' && index[j] > 0 && raw[index[j] - 1] == ' ')
            << '"' << raw << "\" at " << j;
      }
    }
  }
}

TEST(ClockTimes, FormAndText) {
  const std::pair<std::string_view, bool> forms[] = {
      {"09:00", true},    {"9:00:00", true}, {"123:4:5", true}, {"9.00", false},
      {"9", false},       {"", false},       {":00", false},    {"09:", false},
      {"1:2:3:4", false}, {"9\xf7", false},  {" 9:00", false},
  };
  // The form is two or three groups of digits joined by ':'. Hours may have more than two digits.
  // A leading blank, an empty group, a fourth group and any byte other than a digit or ':' are all
  // rejected.
  for (const auto& [text, form] : forms) EXPECT_EQ(IsClockTimeForm(text), form) << text;
  EXPECT_EQ(ClockText(0), "00:00:00");
  EXPECT_EQ(ClockText(9 * 3600 + 5), "09:00:05");
  // Hours are padded to at least two digits but never cut, so 100 hours and 61 seconds gives
  // "100:01:01".
  EXPECT_EQ(ClockText(100 * 3600 + 61), "100:01:01");
  // A negative time is written as the time of its absolute value with a leading minus.
  EXPECT_EQ(ClockText(-3600), "-01:00:00");
}

}  // namespace
}  // namespace wraithen
