// What the window says in the menu «Результаты»: the table window, saving the
// table and the exports.
#pragma once

#include <QString>

#include <cstdint>

namespace wraithen::texts {

// The menu and its items.
inline QString ResultsMenu() { return u"&Результаты"_qs; }
// The ampersands mark each item's keyboard accelerator letter in the menu.
inline QString TableItem() { return u"&Таблица результатов"_qs; }
inline QString SaveTableItem() { return u"&Сохранить таблицу…"_qs; }
inline QString ExportItem() { return u"&Экспорт…"_qs; }

// The table window.
inline QString UntitledTable() { return u"Таблица результатов"_qs; }
// Shown in place of the table while TableType is ctNone.
inline QString ChooseType() { return u"Выберите тип соревнования"_qs; }
inline QString ReadingTable() { return u"Таблица читается…"_qs; }
inline QString RankHeading() { return u"Место"_qs; }
inline QString NameHeading() { return u"Участник"_qs; }
inline QString SolvedHeading() { return u"Решено"_qs; }
inline QString PenaltyHeading() { return u"Штраф"_qs; }
inline QString TotalHeading() { return u"Сумма"_qs; }
// The task number over its name on two lines: TaskHeading(3, "Graph") gives "3\nGraph".
inline QString TaskHeading(int task, const QString& name) {
  return u"%1\n%2"_qs.arg(task).arg(name);
}
// Tooltip on a column whose task is not in the task list.
inline QString TaskBeyondListTip(int task) { return u"Задачи %1 нет в списке задач"_qs.arg(task); }
// The cell's mark and its note joined by one space.
inline QString TeamCell(const QString& mark, const QString& time) {
  return u"%1 %2"_qs.arg(mark, time);
}
// The score with the submission count in parentheses: ("80", "3") gives "80 (3)".
inline QString IndividualCell(const QString& score, const QString& submissions) {
  return u"%1 (%2)"_qs.arg(score, submissions);
}
inline QString SolvedCellTip(const QString& time, std::uint32_t badBefore,
                             std::uint32_t submissions) {
  // Each chained arg fills the lowest placeholder still left: time takes %1, then badBefore %2 and
  // submissions %3.
  return u"Решена в %1; неудачных попыток до решения: %2; посылок: %3"_qs.arg(time)
      .arg(badBefore)
      .arg(submissions);
}
inline QString TriedCellTip(std::uint32_t bad) {
  return u"Не решена; неудачных попыток: %1"_qs.arg(bad);
}
inline QString IndividualCellTip(std::int64_t score, std::uint32_t submissions) {
  return u"Засчитано баллов: %1; посылок: %2"_qs.arg(score).arg(submissions);
}
inline QString CountLast() { return u"Считать последний результат по задаче, а не лучший"_qs; }
inline QString NoFindings() { return u"Фантомы прочитаны без замечаний."_qs; }
// The count is given as a number, zero included.
inline QString TableFindings(qsizetype count) { return u"Замечаний к фантомам: %1."_qs.arg(count); }
inline QString ShowFindings() { return u"Показать в главном окне"_qs; }
inline QString TableStatus(qsizetype count) {
  // Zero findings get their own wording instead of "0".
  return count == 0 ? u"Таблица результатов: фантомы прочитаны без замечаний."_qs
                    : u"Таблица результатов: замечаний к фантомам: %1."_qs.arg(count);
}

// The submissions of a cell, listed below the table.
inline QString CellSubmissions(const QString& name, int task, const QString& taskName) {
  // The task name follows the number in parentheses only when there is one.
  return taskName.isEmpty() ? u"Посылки %1 по задаче %2:"_qs.arg(name).arg(task)
                            : u"Посылки %1 по задаче %2 (%3):"_qs.arg(name).arg(task).arg(taskName);
}
inline QString RowSubmissions(const QString& name) { return u"Посылки %1:"_qs.arg(name); }
inline QString NoSubmissions() { return u"Посылок нет."_qs; }
// Lines counted from 0, as the findings count them.
inline QString TeamSubmission(qsizetype line, int task, const QString& time, bool ok,
                              const QString& result) {
  // After line and task have filled %1 and %2, the three-string arg fills %3, %4 and %5 in order,
  // with ok choosing "Ok" or "Bad".
  return u"Строка %1: задача %2, %3, %4, %5"_qs.arg(line).arg(task).arg(
      time, ok ? u"Ok"_qs : u"Bad"_qs, result);
}
inline QString IndividualSubmission(qsizetype line, int task, const QString& result) {
  return u"Строка %1: задача %2, результат %3"_qs.arg(line).arg(task).arg(result);
}
// Each starts with a space and a dash, to be appended to a submission's line.
inline QString AfterSolved() { return u" — после решения, не считается"_qs; }
inline QString Counted() { return u" — засчитан"_qs; }

// Saving the table.
inline QString HtmlType() { return u"Страница HTML (*.html)"_qs; }
inline QString JsonType() { return u"Таблица результатов JSON (*.json)"_qs; }
inline QString CsvType() { return u"CSV (*.csv)"_qs; }
inline QString TableSaved(const QString& file) { return u"Таблица записана в %1"_qs.arg(file); }
inline QString TableNotSaved() { return u"Таблица не сохранена."_qs; }

// The exports.
inline QString GymType() { return u"Призраки Codeforces Gym (*.dat)"_qs; }
inline QString EventFeedType() { return u"Лента событий ICPC (*.ndjson)"_qs; }
inline QString ExportTitle() { return u"Экспорт"_qs; }
inline QString FormatLabel() { return u"&Формат:"_qs; }
inline QString GymFormat() { return u"Codeforces Gym, призраки (.dat)"_qs; }
inline QString EventFeedFormat() { return u"ICPC Contest API, лента событий (.ndjson)"_qs; }
inline QString TitleLabel() { return u"&Название:"_qs; }
inline QString DateLabel() { return u"&Дата:"_qs; }
inline QString LengthLabel() { return u"&Длительность (ч:мм):"_qs; }
inline QString ChooseFile() { return u"Выбрать файл…"_qs; }
inline QString Cancel() { return u"Отмена"_qs; }
// Shown when an export is asked for a competition that is not a team one.
inline QString TeamOnly() {
  return u"Форматы Codeforces Gym и ICPC принимают только командные соревнования: в личных "
         u"фантомах нет ни времени посылок, ни вердиктов."_qs;
}
inline QString LengthTooShort() { return u"Длительность соревнования — не меньше минуты."_qs; }
// One of the texts for a refused event-feed export, whose times accept only years 1000 to 2999.
inline QString TimeOutOfRange() {
  return u"Лента событий ICPC хранит времена только с 1000 по 2999 год: выберите другую дату."_qs;
}
inline QString Exported(const QString& file) { return u"Записан %1"_qs.arg(file); }
inline QString NotExported() { return u"Экспорт не записан."_qs; }

}  // namespace wraithen::texts
