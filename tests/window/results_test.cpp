// The menu «Результаты»: the table window over the phantoms memo, its frozen
// columns and the submissions of a cell, the table's findings in the main
// window, saving the table and the exports.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "generation/text_helpers.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "standings/exchange.h"
#include "standings/writers.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/files.h"
#include "tests/support/shown_form.h"
#include "tests/support/special_files.h"
#include "window/Unit1.h"
#include "window/export_dialog.h"
#include "window/frozen_table_view.h"
#include "window/results_menu.h"
#include "window/standings_window.h"
#include "window/table_reader.h"

namespace wraithen {
namespace {

const QString kTasks = u"Sum\nMax\nPath\n"_qs;

// One run as Generate writes it, latest first. Two teams share the first
// place (equal solved, penalty and last Ok, listed by name); a task tried and
// not solved; a Bad before an Ok.
const QString kTeamPhantoms =
    u"01:02:31,Sidorova_ZQ21,---,---,1,Ok,100\r\n"
    u"00:55:00,Kozlov_ZQ5,---,---,3,Bad,0\r\n"
    u"00:50:00,Kozlov_ZQ5,---,---,3,Bad,0\r\n"
    u"00:40:00,Sidorova_ZQ21,---,---,1,Bad,0\r\n"
    u"00:30:00,Kozlov_ZQ5,---,---,2,Ok,10\r\n"
    u"00:12:05,Petrov_ZQ17,---,---,2,Ok,10\r\n"
    u"00:12:05,Ivanov_ZQ2,---,---,2,Ok,10\r\n"_qs;

// The first line is the last submission: Sidorova's best on task 1 is 100,
// her last 40.
const QString kIndividualPhantoms =
    u"Petrov_ZQ17,---,---,2,10\r\n"
    u"Sidorova_ZQ21,---,---,1,40\r\n"
    u"Sidorova_ZQ21,---,---,1,100\r\n"
    u"Petrov_ZQ17,---,---,1,0\r\n"_qs;

QStringList RowTexts(const QAbstractItemModel& model, int row) {
  QStringList texts;
  for (int c = 0; c < model.columnCount(); ++c) texts << model.index(row, c).data().toString();
  return texts;
}

QStringList Headers(const QAbstractItemModel& model) {
  QStringList texts;
  for (int c = 0; c < model.columnCount(); ++c)
    texts << model.headerData(c, Qt::Horizontal).toString();
  return texts;
}

QStringList ItemTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// The standings of `phantoms` as the writers' tests would build them, from
// the same task names.
struct Expected {
  QByteArray text;
  TaskList tasks;
  Standings standings;

  Expected(const QString& phantoms, CompetitionType type, const QString& taskText = kTasks)
      : text(ToCp1251(phantoms)) {
    const QList<QByteArray> taskLines = ToCp1251(taskText).split('\n');
    std::vector<std::string_view> lines;
    for (const QByteArray& line : taskLines)
      if (!line.isEmpty()) lines.push_back(AsStringView(line));
    // The list copies the names out of `taskLines`.
    static_cast<void>(RebuildTaskList(tasks, lines));
    reading = ReadPhantoms(AsStringView(text), type);
    standings = BuildStandings(reading.phantoms, {type, IndividualCount::kBest, &tasks});
  }
  PhantomReading reading;
};

// What the window gives the writers besides the standings: the phantoms'
// name as the title, the start field, the system's offset on that day.
ContestInfo Contest(const std::string& title, QDate date, std::int64_t lengthMinutes,
                    const QString& start = u"09:00"_qs) {
  ContestInfo contest;
  contest.title = title;
  contest.year = date.year();
  contest.month = date.month();
  contest.day = date.day();
  contest.startSeconds = ReadClockTime(AsStringView(ToCp1251(start)));
  contest.utcOffsetMinutes =
      QDateTime(date, QTime(0, 0)).addSecs(contest.startSeconds).offsetFromUtc() / 60;
  contest.lengthMinutes = lengthMinutes;
  return contest;
}

QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class ResultsTest : public QObject {
  Q_OBJECT

 private:
  test::FakeDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
  QTemporaryDir dir_;

  ResultsMenu& Results() { return *form_->Results; }
  StandingsWindow& Window() { return *form_->Results->Window(); }
  FrozenTableView& Table() { return *Window().Table(); }
  const QAbstractItemModel& Model() { return *Table().model(); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // The phantoms, the tasks and the type chosen in the list, then the table
  // opened from the menu.
  void Open(const QString& phantoms, int type, const QString& tasks = kTasks) {
    form_->tasks->setPlainText(tasks);
    form_->fant->setPlainText(phantoms);
    if (type >= 0) test::ChooseType(*form_, type);
    QVERIFY(ChooseResultsItem(Results().TableItem()));
    QVERIFY(Results().Window());
    QVERIFY(QTest::qWaitForWindowExposed(&Window()));
    QVERIFY(TableRead());
  }

  // Waits until the table shows the memos as they stand: it reads them away
  // from the window's thread.
  [[nodiscard]] bool TableRead() {
    return QTest::qWaitFor([&] { return !Results().Reading(); });
  }

  // Opens «Результаты» with the mouse and clicks `item`; false when the menu
  // did not open.
  [[nodiscard]] bool ChooseResultsItem(QAction* item) {
    QMenuBar* bar = form_->menuBar();
    QMenu* menu = Results().Menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([&] { return menu->isVisible(); })) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
  }

  // Types `text` into `memo` at its end, key by key.
  void TypeAtEnd(Memo* memo, const QString& text) {
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    for (const QChar ch : text) {
      const bool enter = ch == u'\n';
      QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                      enter ? QString() : QString(ch));
      QApplication::sendEvent(memo, &press);
    }
  }

  void DoubleClick(QTableView& view, const QModelIndex& index) {
    // As a mouse gives it: a click, then the second press as a double click
    // (QTest's double click of a widget is that second press alone).
    const QPoint centre = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre);
  }

  int CaretLine(const Memo* memo) const { return memo->textCursor().blockNumber(); }

 private slots:
  void init() {
    QVERIFY(test::ShowNewForm(form_, dialogs_));
    QVERIFY(dir_.isValid());
  }
  void cleanup() {
    form_.reset();
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::System))
      QFile::remove(Path(name));
  }

  void hasTheResultsMenuBesideFile() {
    const QList<QAction*> menus = form_->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0], form_->File1->menuAction());
    QCOMPARE(menus[1], Results().Menu()->menuAction());
    QCOMPARE(Results().Menu()->title(), u"&Результаты"_qs);
    const QList<QAction*> items = Results().Menu()->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), u"&Таблица результатов"_qs);
    QCOMPARE(items[1]->text(), u"&Сохранить таблицу…"_qs);
    QCOMPARE(items[2]->text(), u"&Экспорт…"_qs);
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    QVERIFY(items[1]->shortcut().isEmpty());
    QVERIFY(items[2]->shortcut().isEmpty());
    // «Файл» keeps its two items.
    QCOMPARE(form_->File1->actions().size(), 2);
  }

  void ctrlTOpensTheTableNotModal() {
    form_->fant->setPlainText(kTeamPhantoms);
    test::ChooseType(*form_, 0);
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_->fant, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(Results().Window());
    QVERIFY(QTest::qWaitForWindowExposed(&Window()));
    QVERIFY(TableRead());
    QVERIFY(Window().isWindow());
    QVERIFY(!Window().isModal());
    QCOMPARE(Window().windowModality(), Qt::NonModal);
    QCOMPARE(Model().rowCount(), 4);
    // The main window still takes the keyboard while the table is open.
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClicks(form_->NameFant, u"2"_qs);
    QCOMPARE(form_->NameFant->text(), u"ZQ2"_qs);
    QTRY_COMPARE(Window().windowTitle(), u"ZQ2"_qs);
  }

  // The window paints and takes keys while the table is read; a reading
  // overtaken by an edit is never shown.
  void readsTheTableAwayFromTheWindowsThread() {
    form_->fant->setPlainText(kTeamPhantoms);
    test::ChooseType(*form_, 0);
    QVERIFY(ChooseResultsItem(Results().TableItem()));
    QVERIFY(Results().Reading());
    QCOMPARE(Window().Notice()->text(), u"Таблица читается…"_qs);
    QVERIFY(Window().Notice()->isVisibleTo(&Window()));
    QCOMPARE(Model().rowCount(), 0);
    QSignalSpy resets(Table().model(), &QAbstractItemModel::modelReset);
    form_->fant->setPlainText(kTeamPhantoms + u"01:10:00,Orlov_ZQ9,---,---,1,Ok,100\r\n"_qs);
    Results().RefreshNow();
    QVERIFY(TableRead());
    QCOMPARE(resets.size(), 1);
    QCOMPARE(Model().rowCount(), 5);
    QVERIFY(!Window().Notice()->isVisibleTo(&Window()));
  }

  // The memo's text is copied a slice at a time between events; an edit
  // meanwhile drops the copy, and the table shows the edited text.
  void anEditWhileTheTextIsCopiedIsRead() {
    QString phantoms;
    for (int i = 0; i < 2000; ++i) phantoms += u"00:10:00,A_ZQ%1,---,---,1,Ok,1\r\n"_qs.arg(i);
    form_->fant->setPlainText(phantoms);
    test::ChooseType(*form_, 0);
    Results().Reader().SetCopyStepMs(0);
    QVERIFY(ChooseResultsItem(Results().TableItem()));
    QVERIFY(Results().Reader().Copying());
    TypeAtEnd(form_->fant, u"00:20:00,B_ZQ1,---,---,1,Ok,1\n"_qs);
    QVERIFY(!Results().Reader().Copying());
    QVERIFY(TableRead());
    QCOMPARE(Model().rowCount(), 2001);
    QCOMPARE(RowTexts(Model(), 2000).mid(0, 2), QStringList({u"2001"_qs, u"B_ZQ1"_qs}));
  }

  void copiesADocumentsTextAsItStands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");  // repeated, to take several steps
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("one line") << u"00:10:00,A_ZQ1,---,---,1,Ok,1"_qs << 1;
    QTest::newRow("a final break") << u"a\n"_qs << 1;
    QTest::newRow("empty lines") << u"\n\na\n\n"_qs << 1;
    QTest::newRow("a line separator and a no-break space") << u"a\u2028b\u00a0c\nd"_qs << 1;
    QTest::newRow("many steps") << u"line %1\n"_qs << 3000;
  }
  void copiesADocumentsTextAsItStands() {
    QFETCH(QString, text);
    QFETCH(int, blocks);
    QString whole;
    for (int i = 0; i < blocks; ++i) whole += blocks > 1 ? text.arg(i) : text;
    QTextDocument document;
    document.setPlainText(whole);
    DocumentTextCopy copy(document);
    int steps = 1;
    while (!copy.Step(0)) ++steps;
    QCOMPARE(copy.Take(), document.toRawText());
    if (blocks > 1) QVERIFY(steps > 1);
  }

  void showsTheTeamTable() {
    Open(kTeamPhantoms, 0);
    QCOMPARE(Window().windowTitle(), u"ZQ"_qs);
    QCOMPARE(Headers(Model()), QStringList({u"Место"_qs, u"Участник"_qs, u"Решено"_qs, u"Штраф"_qs,
                                            u"1\nSum"_qs, u"2\nMax"_qs, u"3\nPath"_qs}));
    const QList<QStringList> rows = {
        {u"1"_qs, u"Ivanov_ZQ2"_qs, u"1"_qs, u"12"_qs, {}, u"+ 0:12"_qs, {}},
        {u"1"_qs, u"Petrov_ZQ17"_qs, u"1"_qs, u"12"_qs, {}, u"+ 0:12"_qs, {}},
        {u"3"_qs, u"Kozlov_ZQ5"_qs, u"1"_qs, u"30"_qs, {}, u"+ 0:30"_qs, u"−2"_qs},
        {u"4"_qs, u"Sidorova_ZQ21"_qs, u"1"_qs, u"82"_qs, u"+1 1:02"_qs, {}, {}},
    };
    QCOMPARE(Model().rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r) QCOMPARE(RowTexts(Model(), r), rows[r]);
    // Green solved, red tried, as the page; nothing on an empty cell.
    const QColor solved(0xc6, 0xef, 0xc6), tried(0xf7, 0xc9, 0xc9);
    QCOMPARE(Model().index(3, 4).data(Qt::BackgroundRole).value<QBrush>().color(), solved);
    QCOMPARE(Model().index(2, 6).data(Qt::BackgroundRole).value<QBrush>().color(), tried);
    QVERIFY(!Model().index(2, 4).data(Qt::BackgroundRole).isValid());
    QCOMPARE(Window().Rules()->text(),
             u"по правилам ICPC: задачи, затем штраф (20 минут за попытку до первого Ok)"_qs);
    QVERIFY(!Window().CountLast()->isVisible());
    QCOMPARE(Window().FindingsCount()->text(), u"Фантомы прочитаны без замечаний."_qs);
  }

  void showsTheIndividualTableBestOrLast() {
    Open(kIndividualPhantoms, 1);
    QCOMPARE(Headers(Model()), QStringList({u"Место"_qs, u"Участник"_qs, u"Сумма"_qs, u"1\nSum"_qs,
                                            u"2\nMax"_qs, u"3\nPath"_qs}));
    QCOMPARE(RowTexts(Model(), 0),
             QStringList({u"1"_qs, u"Sidorova_ZQ21"_qs, u"100"_qs, u"100 (2)"_qs, {}, {}}));
    QCOMPARE(RowTexts(Model(), 1),
             QStringList({u"2"_qs, u"Petrov_ZQ17"_qs, u"10"_qs, u"0 (1)"_qs, u"10 (1)"_qs, {}}));
    QCOMPARE(Window().Rules()->text(), u"по сумме баллов: лучший результат по каждой задаче"_qs);
    // A result of 0 is red, as on the page.
    QCOMPARE(Model().index(1, 3).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xf7, 0xc9, 0xc9));

    QVERIFY(Window().CountLast()->isVisible());
    QTest::mouseClick(Window().CountLast(), Qt::LeftButton, {},
                      QPoint(4, Window().CountLast()->height() / 2));
    QVERIFY(Window().CountLast()->isChecked());
    QVERIFY(TableRead());
    QCOMPARE(RowTexts(Model(), 0),
             QStringList({u"1"_qs, u"Sidorova_ZQ21"_qs, u"40"_qs, u"40 (2)"_qs, {}, {}}));
    QCOMPARE(Window().Rules()->text(), u"по сумме баллов: последний результат по каждой задаче"_qs);
  }

  // The type the table is read with: the last Generate's, else the list's.
  void readsWithTheTypeOfGenerateElseOfTheList() {
    Open(kTeamPhantoms, -1);
    QVERIFY(Window().Notice()->isVisible());
    QCOMPARE(Window().Notice()->text(), u"Выберите тип соревнования"_qs);
    QCOMPARE(Model().rowCount(), 0);

    test::ChooseType(*form_, 0);
    QTRY_COMPARE(Model().rowCount(), 4);
    QVERIFY(!Window().Notice()->isVisible());
    // A Generate of an individual competition (of no protocol line) fixes
    // the type, whatever the list shows afterwards.
    test::ChooseType(*form_, 1);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->competitionType(), ctIndividual);
    test::ChooseType(*form_, 0);
    Results().RefreshNow();
    QVERIFY(TableRead());
    QCOMPARE(Model().columnCount(), 3 + 3);
    // Team lines read as individual ones are no phantom lines of that form.
    QCOMPARE(Model().rowCount(), 0);
    QVERIFY(Window().FindingsCount()->text().startsWith(u"Замечаний к фантомам: 7"_qs));
  }

  // The table reads the memo again once typing stops, not at every key.
  void refreshesAfterAnEditOfThePhantoms() {
    Open(kTeamPhantoms, 0);
    QCOMPARE(Model().rowCount(), 4);
    QSignalSpy resets(Table().model(), &QAbstractItemModel::modelReset);
    TypeAtEnd(form_->fant, u"01:10:00,Orlov_ZQ9,---,---,1,Ok,100\n"_qs);
    QVERIFY(Results().RefreshPending());
    QCOMPARE(Model().rowCount(), 4);
    QTRY_COMPARE(Model().rowCount(), 5);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(RowTexts(Model(), 3).mid(0, 5),
             QStringList({u"4"_qs, u"Orlov_ZQ9"_qs, u"1"_qs, u"70"_qs, u"+ 1:10"_qs}));

    // A task renamed in «Список задач» renames its column.
    form_->tasks->setPlainText(u"Sum\nMaximum\nPath"_qs);
    QTRY_COMPARE(Model().headerData(5, Qt::Horizontal).toString(), u"2\nMaximum"_qs);
    // Emptied, the memo gives an empty table.
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QTRY_COMPARE(Model().rowCount(), 0);
  }

  // Rank, name, solved and penalty stay in place when the table scrolls
  // sideways; the columns are as wide as their texts.
  void keepsTheFirstColumnsInPlace() {
    QString tasks;
    for (int t = 1; t <= 20; ++t) tasks += u"Task number %1\n"_qs.arg(t);
    QString phantoms;
    for (int t = 1; t <= 20; ++t)
      phantoms += u"00:%1:00,Somebody_ZQ1,---,---,%2,Ok,1\r\n"_qs.arg(t + 10).arg(t);
    Open(phantoms, 0, tasks);
    Window().resize(500, 300);
    QTest::qWait(0);
    FrozenTableView& table = Table();
    QTableView* frozen = table.Frozen();
    QCOMPARE(table.FrozenColumns(), 4);
    QVERIFY(frozen->isVisible());
    for (int c = 0; c < Model().columnCount(); ++c) {
      QCOMPARE(frozen->isColumnHidden(c), c >= 4);
      // No text is cut: each column is at least as wide as its widest cell.
      QVERIFY2(static_cast<QAbstractItemView&>(table).sizeHintForColumn(c) <= table.columnWidth(c),
               qPrintable(QString::number(c)));
      if (c < 4) QCOMPARE(frozen->columnWidth(c), table.columnWidth(c));
    }
    QCOMPARE(frozen->width(), table.FrozenWidth());

    QScrollBar* sideways = table.horizontalScrollBar();
    QVERIFY(sideways->maximum() > 0);
    sideways->setValue(sideways->maximum());
    const QModelIndex name = Model().index(0, 1);
    // Scrolled under the frozen columns in the table itself, and in their
    // place in the frozen view.
    QVERIFY(table.visualRect(name).right() < table.FrozenWidth());
    QCOMPARE(frozen->x(), table.frameWidth());
    QCOMPARE(frozen->columnViewportPosition(0), 0);
    QCOMPARE(frozen->columnViewportPosition(1), table.columnWidth(0));
    // The keyboard walks back to the first task, which comes out from under
    // the frozen columns.
    table.setFocus();
    table.setCurrentIndex(Model().index(0, Model().columnCount() - 1));
    for (int c = Model().columnCount() - 1; c > 4; --c) QTest::keyClick(&table, Qt::Key_Left);
    QCOMPARE(table.currentIndex().column(), 4);
    QVERIFY(table.visualRect(table.currentIndex()).left() >= table.FrozenWidth());
    // The rows scroll together.
    QCOMPARE(frozen->verticalScrollBar()->value(), table.verticalScrollBar()->value());
  }

  void listsTheSubmissionsOfACellAndGoesToTheirLines() {
    Open(kTeamPhantoms, 0);
    // Kozlov, task 3: two Bad, in time order.
    DoubleClick(Table(), Model().index(2, 6));
    QVERIFY(Window().Submissions()->isVisible());
    QCOMPARE(Window().SubmissionsCaption()->text(), u"Посылки Kozlov_ZQ5 по задаче 3 (Path):"_qs);
    QCOMPARE(ItemTexts(*Window().Submissions()),
             QStringList({u"Строка 2: задача 3, 00:50:00, Bad, 0"_qs,
                          u"Строка 1: задача 3, 00:55:00, Bad, 0"_qs}));
    // A click puts the caret on the line in «Фантомы».
    QListWidget* list = Window().Submissions();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(CaretLine(form_->fant), 1);
    QCOMPARE(form_->fant->textCursor().positionInBlock(), 0);
    QCOMPARE(CaretLine(form_->Log), 0);

    // The name, in the frozen columns: every submission of the row.
    DoubleClick(*Table().Frozen(), Model().index(3, 1));
    QCOMPARE(Window().SubmissionsCaption()->text(), u"Посылки Sidorova_ZQ21:"_qs);
    QCOMPARE(ItemTexts(*Window().Submissions()),
             QStringList({u"Строка 3: задача 1, 00:40:00, Bad, 0"_qs,
                          u"Строка 0: задача 1, 01:02:31, Ok, 100"_qs}));
    // An empty cell has none.
    DoubleClick(Table(), Model().index(0, 4));
    QCOMPARE(ItemTexts(*Window().Submissions()), QStringList({u"Посылок нет."_qs}));
  }

  void saysWhichSubmissionsCount() {
    Open(u"00:20:00,A_ZQ1,---,---,1,Bad,0\r\n00:10:00,A_ZQ1,---,---,1,Ok,100\r\n"_qs, 0);
    DoubleClick(Table(), Model().index(0, 4));
    QCOMPARE(
        ItemTexts(*Window().Submissions()),
        QStringList({u"Строка 1: задача 1, 00:10:00, Ok, 100"_qs,
                     u"Строка 0: задача 1, 00:20:00, Bad, 0 — после решения, не считается"_qs}));
    form_->fant->setPlainText(kIndividualPhantoms);
    test::ChooseType(*form_, 1);
    QTRY_COMPARE(Model().columnCount(), 6);
    DoubleClick(Table(), Model().index(0, 3));
    QCOMPARE(ItemTexts(*Window().Submissions()),
             QStringList({u"Строка 2: задача 1, результат 100 — засчитан"_qs,
                          u"Строка 1: задача 1, результат 40"_qs}));
  }

  // What only the table sees is listed in the main window's findings, where
  // a finding leads to its line in «Фантомы».
  void listsTheTablesFindingsInTheMainWindow() {
    // A line that is no phantom line, and a task beyond the list of three.
    const QString phantoms =
        kTeamPhantoms + u"not a phantom\r\n00:05:00,Petrov_ZQ17,---,---,7,Bad,0\r\n"_qs;
    Open(phantoms, 0);
    QCOMPARE(form_->Findings->Status(), u"Таблица результатов: замечаний к фантомам: 2."_qs);
    const auto& entries = form_->Findings->Entries();
    QCOMPARE(entries.size(), 2u);
    QVERIFY(entries[0].error);
    QCOMPARE(entries[0].line, std::optional(7));
    QVERIFY(entries[0].text.startsWith(u"Строка 7 — не строка фантома"_qs));
    QVERIFY(!entries[1].error);
    QVERIFY(entries[1].line.has_value());
    QVERIFY(form_->ShowsPhantomFindings());
    QCOMPARE(form_->fant->Marks().size(), 2u);
    QVERIFY(Window().FindingsCount()->text().startsWith(u"Замечаний к фантомам: 2"_qs));

    QListWidget* list = form_->Findings->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(CaretLine(form_->fant), 7);
    QCOMPARE(CaretLine(form_->Log), 0);

    // The list is the phantoms' check, not the protocol's: an edit of the
    // protocol leaves it as it is, with no word of a changed protocol.
    form_->Log->setPlainText(u"an edit of the protocol"_qs);
    QVERIFY(!form_->Findings->ProtocolChanged());
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->text().startsWith(u"Строка 7 — не строка фантома"_qs));

    // A Generate lists its own findings; the table, read again, leaves them
    // there until asked for its own.
    form_->Log->setPlainText(u"a line that cannot be read"_qs);
    form_->tasks->setPlainText(kTasks);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    dialogs_.messages.clear();
    QVERIFY(!form_->ShowsPhantomFindings());
    const QString generated = form_->Findings->Status();
    Results().RefreshNow();
    QVERIFY(TableRead());
    QCOMPARE(form_->Findings->Status(), generated);
    QVERIFY(Window().ShowFindingsButton()->isVisible());
    QTest::mouseClick(Window().ShowFindingsButton(), Qt::LeftButton);
    QCOMPARE(form_->Findings->Status(), u"Таблица результатов: замечаний к фантомам: 2."_qs);

    // An edit that mends the line is followed in the panel.
    QTextCursor cursor(form_->fant->document()->findBlockByNumber(7));
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    QTRY_COMPARE(form_->Findings->Status(), u"Таблица результатов: замечаний к фантомам: 1."_qs);
  }

  void savesTheTableInEachType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("writer");  // 0 HTML, 1 srk, 2 CSV
    QTest::newRow("page") << u"table.html"_qs << 0 << u"table.html"_qs << 0;
    QTest::newRow("srk") << u"table.json"_qs << 1 << u"table.json"_qs << 1;
    QTest::newRow("csv") << u"table.csv"_qs << 2 << u"table.csv"_qs << 2;
    QTest::newRow("no extension takes the type's") << u"итоги"_qs << 1 << u"итоги.json"_qs << 1;
    QTest::newRow("an extension of another type wins") << u"t.CSV"_qs << 0 << u"t.CSV"_qs << 2;
    QTest::newRow("another extension keeps the type") << u"t.txt"_qs << 0 << u"t.txt"_qs << 0;
  }
  void savesTheTableInEachType() {
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, written);
    QFETCH(int, writer);
    form_->fant->setPlainText(kTeamPhantoms);
    form_->tasks->setPlainText(kTasks);
    form_->NameFant->setText(u"Кубок <1> & «2»"_qs);
    form_->Time->setText(u"10:30"_qs);
    test::ChooseType(*form_, 0);
    dialogs_.typedAnswers.push_back(Dialogs::TypedFileName{Path(name), type});
    QVERIFY(ChooseResultsItem(Results().SaveTableItem()));
    QVERIFY2(dialogs_.messages.empty(), qPrintable(dialogs_.MessageTexts().join(u'\n')));
    QCOMPARE(dialogs_.typedProposals.size(), 1u);
    QCOMPARE(dialogs_.typedProposals[0].types,
             QStringList({u"Страница HTML (*.html)"_qs, u"Таблица результатов JSON (*.json)"_qs,
                          u"CSV (*.csv)"_qs}));

    const Expected expected(kTeamPhantoms, ctTeam);
    const std::string title = u"Кубок <1> & «2»"_qs.toStdString();
    const ContestInfo contest =
        Contest(title, QDate::currentDate(), DefaultLengthMinutes(expected.standings), u"10:30"_qs);
    const std::string text = writer == 0   ? StandingsHtml(expected.standings, contest)
                             : writer == 1 ? StandingsSrk(expected.standings, contest)
                                           : StandingsCsv(expected.standings);
    QCOMPARE(test::ReadBytes(Path(written)), Bytes(text));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList({written}));
    QCOMPARE(form_->Findings->Status(),
             u"Таблица записана в %1"_qs.arg(QDir::toNativeSeparators(Path(written))));
  }

  void proposesTheLastTableNameAndType() {
    form_->fant->setPlainText(kTeamPhantoms);
    test::ChooseType(*form_, 0);
    dialogs_.typedAnswers.push_back(Dialogs::TypedFileName{Path(u"a"_qs), 2});
    QVERIFY(ChooseResultsItem(Results().SaveTableItem()));
    QVERIFY(ChooseResultsItem(Results().SaveTableItem()));  // cancelled
    QCOMPARE(dialogs_.typedProposals.size(), 2u);
    QCOMPARE(dialogs_.typedProposals[0].proposed, u"ZQ.html"_qs);
    QCOMPARE(dialogs_.typedProposals[0].type, 0);
    // The second starts where the first saved, never in the program's folder.
    QCOMPARE(QDir::cleanPath(dialogs_.typedProposals[1].folder), QDir::cleanPath(Path(QString())));
    QCOMPARE(dialogs_.typedProposals[1].proposed, u"a.csv"_qs);
    QCOMPARE(dialogs_.typedProposals[1].type, 2);
  }

  void refusesToSaveWithoutAType() {
    form_->fant->setPlainText(kTeamPhantoms);
    for (QAction* item : {Results().SaveTableItem(), Results().ExportItem()}) {
      dialogs_.messages.clear();
      QVERIFY(ChooseResultsItem(item));
      QCOMPARE(dialogs_.MessageTexts(), QStringList({u"Выберите тип соревнования!"_qs}));
    }
    QVERIFY(dialogs_.typedProposals.empty());
    QVERIFY(dialogs_.exportProposals.empty());
  }

#ifndef _WIN32
  void refusesToReplaceWhatIsNotARegularFile() {
    if (const std::string why =
            test::MakeSpecialFile(test::SpecialFile::kNamedPipe, Path(u"pipe.html"_qs));
        !why.empty())
      QSKIP(why.c_str());
    form_->fant->setPlainText(kTeamPhantoms);
    test::ChooseType(*form_, 0);
    dialogs_.typedAnswers.push_back(Dialogs::TypedFileName{Path(u"pipe.html"_qs), 0});
    QVERIFY(ChooseResultsItem(Results().SaveTableItem()));
    QCOMPARE(
        dialogs_.MessageTexts(),
        QStringList({u"Нельзя записать файл %1: это именованный канал, а не обычный файл."_qs.arg(
            Path(u"pipe.html"_qs))}));
    QCOMPARE(form_->Findings->Status(), u"Таблица не сохранена."_qs);
  }
#endif

  void reportsAFailedWriteAndLeavesNoFile() {
    form_->fant->setPlainText(kTeamPhantoms);
    test::ChooseType(*form_, 0);
    dialogs_.typedAnswers.push_back(Dialogs::TypedFileName{Path(u"missing/t.html"_qs), 0});
    QVERIFY(ChooseResultsItem(Results().SaveTableItem()));
    QCOMPARE(dialogs_.messages.size(), 1u);
    QVERIFY(dialogs_.messages[0].text.startsWith(u"Не удалось записать файл %1: "_qs.arg(
        QDir::toNativeSeparators(Path(u"missing/t.html"_qs)))));
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  }

  void exportsEachFormat_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("proposedName");
    QTest::addColumn<QString>("type");
    QTest::newRow("gym") << static_cast<int>(ExportFormat::kGymGhosts) << u"ghosts"_qs
                         << u"ZQ.dat"_qs << u"Призраки Codeforces Gym (*.dat)"_qs;
    QTest::newRow("event feed") << static_cast<int>(ExportFormat::kEventFeed)
                                << u"event-feed.ndjson"_qs << u"event-feed.ndjson"_qs
                                << u"Лента событий ICPC (*.ndjson)"_qs;
  }
  void exportsEachFormat() {
    QFETCH(int, format);
    QFETCH(QString, name);
    QFETCH(QString, proposedName);
    QFETCH(QString, type);
    form_->fant->setPlainText(kTeamPhantoms);
    form_->tasks->setPlainText(kTasks);
    test::ChooseType(*form_, 0);
    const QDate day(2026, 12, 17);
    dialogs_.exportAnswers.push_back([&](ExportSettings settings) {
      settings.format = static_cast<ExportFormat>(format);
      settings.title = u"Финал «Весна»"_qs;
      settings.date = day;
      settings.lengthMinutes = 5 * 60;
      return std::optional(settings);
    });
    dialogs_.typedAnswers.push_back(Dialogs::TypedFileName{Path(name), 0});
    QVERIFY(ChooseResultsItem(Results().ExportItem()));
    QVERIFY2(dialogs_.messages.empty(), qPrintable(dialogs_.MessageTexts().join(u'\n')));

    const Expected expected(kTeamPhantoms, ctTeam);
    QCOMPARE(dialogs_.exportProposals.size(), 1u);
    const ExportSettings& proposed = dialogs_.exportProposals[0];
    QCOMPARE(proposed.title, u"ZQ"_qs);
    QCOMPARE(proposed.date, QDate::currentDate());
    QCOMPARE(proposed.lengthMinutes, DefaultLengthMinutes(expected.standings));
    QCOMPARE(dialogs_.typedProposals.size(), 1u);
    QCOMPARE(dialogs_.typedProposals[0].proposed, proposedName);
    QCOMPARE(dialogs_.typedProposals[0].types, QStringList({type}));

    const std::string title = u"Финал «Весна»"_qs.toStdString();
    std::string text;
    FindingList found;
    const ContestInfo contest = Contest(title, day, 5 * 60);
    const ExchangeRefusal refusal = format == static_cast<int>(ExportFormat::kEventFeed)
                                        ? WriteEventFeed(expected.standings, contest, text, found)
                                        : WriteGymGhosts(expected.standings, contest, text, found);
    QCOMPARE(refusal, ExchangeRefusal::kNone);
    const QString written =
        format == static_cast<int>(ExportFormat::kEventFeed) ? name : name + u".dat"_qs;
    QCOMPARE(test::ReadBytes(Path(written)), Bytes(text));
    QCOMPARE(form_->Findings->Status(),
             u"Записан %1"_qs.arg(QDir::toNativeSeparators(Path(written))));
    QVERIFY(form_->Findings->Entries().empty());
  }

  // What a format cannot hold is said in the panel; a submission after the
  // contest's end leads to its line.
  void showsTheExportsWarnings() {
    form_->fant->setPlainText(
        u"00:10:00,O\"Neil_ZQ1,---,---,1,Ok,100\r\n"
        u"02:30:00,Smith_ZQ2,---,---,1,Bad,0\r\n"_qs);
    test::ChooseType(*form_, 0);
    dialogs_.exportAnswers.push_back([](ExportSettings settings) {
      settings.lengthMinutes = 60;
      return std::optional(settings);
    });
    dialogs_.typedAnswers.push_back(Dialogs::TypedFileName{Path(u"g.dat"_qs), 0});
    QVERIFY(ChooseResultsItem(Results().ExportItem()));
    QVERIFY(QFile::exists(Path(u"g.dat"_qs)));
    const auto& entries = form_->Findings->Entries();
    QCOMPARE(entries.size(), 2u);
    const auto after =
        std::find_if(entries.begin(), entries.end(),
                     [](const FindingsPanel::Entry& e) { return e.line.has_value(); });
    QVERIFY(after != entries.end());
    QCOMPARE(*after->line, 1);
    QListWidget* list = form_->Findings->List();
    const int row = static_cast<int>(after - entries.begin());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QCOMPARE(CaretLine(form_->fant), 1);
  }

  void refusesToExportAnIndividualCompetition() {
    form_->fant->setPlainText(kIndividualPhantoms);
    test::ChooseType(*form_, 1);
    QVERIFY(ChooseResultsItem(Results().ExportItem()));
    QCOMPARE(
        dialogs_.MessageTexts(),
        QStringList({u"Форматы Codeforces Gym и ICPC принимают только командные "
                     u"соревнования: в личных фантомах нет ни времени посылок, ни вердиктов."_qs}));
    QVERIFY(dialogs_.exportProposals.empty());
    QVERIFY(dialogs_.typedProposals.empty());
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
  }

  void cancellingTheExportWritesNothing() {
    form_->fant->setPlainText(kTeamPhantoms);
    test::ChooseType(*form_, 0);
    QVERIFY(ChooseResultsItem(Results().ExportItem()));  // the dialog cancelled
    dialogs_.exportAnswers.push_back([](ExportSettings s) { return std::optional(s); });
    QVERIFY(ChooseResultsItem(Results().ExportItem()));  // the save dialog cancelled
    QCOMPARE(dialogs_.exportProposals.size(), 2u);
    QCOMPARE(dialogs_.typedProposals.size(), 1u);
    QVERIFY(dialogs_.messages.empty());
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
  }

  void readsTheLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("minutes");  // -1: does not read
    QTest::newRow("five hours") << u"5:00"_qs << qint64{300};
    QTest::newRow("minutes") << u"0:45"_qs << qint64{45};
    QTest::newRow("many hours") << u"123:05"_qs << qint64{123 * 60 + 5};
    QTest::newRow("blanks around") << u" 2:30 "_qs << qint64{150};
    QTest::newRow("nothing") << u"0:00"_qs << qint64{-1};
    QTest::newRow("one minute digit") << u"5:0"_qs << qint64{-1};
    QTest::newRow("minutes past 59") << u"1:60"_qs << qint64{-1};
    QTest::newRow("no hours") << u":30"_qs << qint64{-1};
    QTest::newRow("a dot") << u"5.00"_qs << qint64{-1};
    QTest::newRow("a sign") << u"-1:00"_qs << qint64{-1};
    QTest::newRow("empty") << QString() << qint64{-1};
    QTest::newRow("ten hour digits") << u"1234567890:00"_qs << qint64{-1};
  }
  void readsTheLength() {
    QFETCH(QString, text);
    QFETCH(qint64, minutes);
    const std::optional<std::int64_t> read = ReadLength(text);
    QCOMPARE(read.value_or(-1), minutes);
    if (read) QCOMPARE(ReadLength(LengthText(*read)), read);
  }

  // The real save dialog offers the types, starts with the one proposed, and
  // gives a name typed without an extension the chosen type's.
  void theSaveDialogOffersTheTypes() {
    // A test can answer Qt's own dialog, not the system's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const auto restore =
        qScopeGuard([] { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); });
    const QStringList types = {u"Страница HTML (*.html)"_qs, u"CSV (*.csv)"_qs};
    QStringList offered;
    QString selected;
    bool asksBeforeReplacing = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      offered = dialog->nameFilters();
      selected = dialog->selectedNameFilter();
      asksBeforeReplacing = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      auto* typeList = dialog->findChild<QComboBox*>(u"fileTypeCombo"_qs);
      auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs);
      if (!typeList || !name) return dialog->reject();
      // As the operator chooses the type in the list.
      typeList->setCurrentIndex(1);
      emit typeList->activated(1);
      emit typeList->textActivated(typeList->currentText());
      name->setText(u"итоги"_qs);
      static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    poll.start();
    const auto chosen =
        QtDialogs().AskTypedSaveFileName(form_.get(), Path(QString()), u"t.html"_qs, types, 0);
    QCOMPARE(offered, types);
    QCOMPARE(selected, types[0]);
    QVERIFY(asksBeforeReplacing);
    QVERIFY(chosen.has_value());
    QCOMPARE(QDir::cleanPath(chosen->name), QDir::cleanPath(Path(u"итоги.csv"_qs)));
    QCOMPARE(chosen->type, 1);
  }

  // The real export dialog, through the seam: what it holds when its button
  // is pressed, nothing when cancelled.
  void theExportDialogAnswersTheSeam() {
    ExportSettings proposed;
    proposed.title = u"ZQ"_qs;
    proposed.date = QDate(2026, 12, 17);
    proposed.lengthMinutes = 300;
    for (const bool accept : {true, false}) {
      QTimer poll;
      poll.setInterval(10);
      connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        dialog->Length()->setText(u"2:15"_qs);
        if (!accept) return dialog->reject();
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"ChooseFile"_qs), Qt::LeftButton);
      });
      poll.start();
      const std::optional<ExportSettings> answer =
          QtDialogs().AskExportSettings(form_.get(), proposed);
      ExportSettings expected = proposed;
      expected.lengthMinutes = 135;
      QCOMPARE(answer, accept ? std::optional(expected) : std::nullopt);
    }
  }

  void theExportDialogShowsAndReadsItsFields() {
    ExportSettings proposed;
    proposed.format = ExportFormat::kEventFeed;
    proposed.title = u"ZQ"_qs;
    proposed.date = QDate(2026, 12, 17);
    proposed.lengthMinutes = 300;
    ExportDialog dialog(proposed);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.Format()->count(), 2);
    QCOMPARE(dialog.Format()->currentText(), u"ICPC Contest API, лента событий (.ndjson)"_qs);
    QCOMPARE(dialog.Title()->text(), u"ZQ"_qs);
    QCOMPARE(dialog.Date()->date(), QDate(2026, 12, 17));
    QCOMPARE(dialog.Length()->text(), u"5:00"_qs);
    QCOMPARE(dialog.Settings(), std::optional(proposed));

    auto* go = dialog.findChild<QPushButton*>(u"ChooseFile"_qs);
    QVERIFY(go);
    QCOMPARE(go->text(), u"Выбрать файл…"_qs);
    dialog.Length()->setText(u"5"_qs);
    QVERIFY(!go->isEnabled());
    QCOMPARE(dialog.Settings(), std::nullopt);
    dialog.Length()->setText(u"4:30"_qs);
    QVERIFY(go->isEnabled());
    dialog.Format()->setCurrentIndex(0);
    dialog.Title()->setText(u"Кубок"_qs);
    ExportSettings changed = proposed;
    changed.format = ExportFormat::kGymGhosts;
    changed.title = u"Кубок"_qs;
    changed.lengthMinutes = 270;
    QCOMPARE(dialog.Settings(), std::optional(changed));
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::ResultsTest)
#include "results_test.moc"
