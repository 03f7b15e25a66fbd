// What the window says of how it read the protocol: the explanation in the
// message box, the findings below the Generate button, the marks in the
// protocol, and the way from a finding to its line.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>
#include <limits>

#include "io/cp1251.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/message_box.h"
#include "tests/support/shown_form.h"
#include "window/Unit1.h"
#include "window/findings_texts.h"

namespace wraithen {
namespace {

const QString kMarker = u"(Программирование - C++) "_qs;
const QString kOk = u"Все тесты успешно пройдены"_qs;

QString Line(const QString& first, const QString& time, const QString& name, const QString& tail) {
  return first + u" "_qs + time + u" 1 1 "_qs + name + kMarker + tail;
}

}  // namespace

class FindingsTest : public QObject {
  Q_OBJECT

 private:
  test::FakeDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
  QTemporaryDir dir_;

  void Generate(const QString& protocol, const QString& tasks = u"Sum\nMax"_qs, int type = 0) {
    form_->tasks->setPlainText(tasks);
    form_->Log->setPlainText(protocol);
    test::ChooseType(*form_, type);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
  }

  QStringList EntryTexts() const {
    QStringList texts;
    for (const auto& entry : form_->Findings->Entries()) texts << entry.text;
    return texts;
  }

 private slots:
  void init() { QVERIFY(test::ShowNewForm(form_, dialogs_)); }
  void cleanup() { form_.reset(); }

  // The box keeps its message exactly; the explanation stands below it.
  void explainsAFailureBelowTheMessage() {
    Generate(Line(u"17"_qs, u"09:12:05"_qs, u"A"_qs, u"Sum 1"_qs) + u"\nID Время Участник\n\n"_qs);
    QCOMPARE(dialogs_.messages.size(), 1u);
    QCOMPARE(dialogs_.messages[0].text, u"Ошибка в строке 1 (переход через 00:00)."_qs);
    QCOMPARE(dialogs_.messages[0].details,
             u"Второе слово строки «Время» — не время: оно прочитано как 00:00:00, а начало "
             u"соревнования — как 09:00:00.\n"
             u"Похоже на заголовок таблицы: удалите строку.\n"
             u"Не читается и строка 2."_qs);
    QVERIFY(form_->fant->document()->isEmpty());
    QCOMPARE(form_->Findings->Status(), u"Фантомы не добавлены."_qs);
    QCOMPARE(EntryTexts().size(), 2);
    QVERIFY(EntryTexts()[0].startsWith(u"Ошибка в строке 1 (переход через 00:00). Второе"_qs));
    QVERIFY(
        EntryTexts()[1].startsWith(u"Ошибка в строке 2 (переход через 00:00). Строка пуста"_qs));
    QCOMPARE(form_->Log->Marks().size(), 2u);
    QCOMPARE(form_->Log->Marks()[0].line, 1);
    QCOMPARE(form_->Log->Marks()[1].line, 2);
  }

  // A list already full of warnings when the first line fails still has that
  // line's explanation for the box, and counts what it does not list.
  void explainsAFailureAfterAFullList() {
    QString protocol;
    for (int i = 0; i < 1000; ++i)
      protocol += Line(QString::number(i), u"09:12:05"_qs, u"A"_qs,
                       u"Sum 10 Все тесты\u00a0успешно пройдены\n"_qs);
    protocol += u"ID Время Участник\nx\n"_qs;
    Generate(protocol);
    QCOMPARE(dialogs_.messages.size(), 1u);
    QCOMPARE(dialogs_.messages[0].text, u"Ошибка в строке 1000 (переход через 00:00)."_qs);
    QVERIFY2(dialogs_.messages[0].details.startsWith(
                 u"Второе слово строки «Время» — не время: оно прочитано как 00:00:00"_qs),
             qPrintable(dialogs_.messages[0].details));
    QCOMPARE(form_->Findings->Entries().size(), 1000u);
    QCOMPARE(form_->Findings->More(), 2u);
  }

  // The failing line is not selected: the Return that dismissed the box, if
  // it reaches the protocol, adds a line break and deletes nothing.
  void noKeyDeletesTheFailingLine() {
    const QString bad = Line(u"2"_qs, u"09:20:00"_qs, u"B"_qs, u"Nothing 1"_qs);
    Generate(Line(u"1"_qs, u"09:10:00"_qs, u"A"_qs, u"Sum 1"_qs) + u"\n"_qs + bad + u"\n"_qs);
    QCOMPARE(dialogs_.MessageTexts(), QStringList{u"Ошибка в строке 1 (неизвестная задача)."_qs});
    QCOMPARE(QApplication::focusWidget(), form_->Log);
    QTest::keyClick(form_->Log, Qt::Key_Return);
    QTest::keyClick(form_->Log, Qt::Key_Return);
    QVERIFY(form_->Log->toPlainText().contains(bad));
  }

  void listsWarningsAfterAGoodRun() {
    Generate(
        Line(u"17"_qs, u"09:12:05"_qs, u"Petrov"_qs, u"Max 10 Все тесты\u00a0успешно пройдены"_qs) +
        u"\n"_qs + Line(u"18"_qs, u"09:13:00"_qs, u"Ivanov"_qs, u"Sum 1 "_qs + kOk));
    QVERIFY(dialogs_.messages.empty());
    QCOMPARE(form_->Findings->Status(), u"2 строки фантомов добавлены."_qs);
    QCOMPARE(EntryTexts(),
             QStringList{u"Строка 0: Вердикт прочитан как Bad: в столбце 64 вместо пробела стоит "
                         u"неразрывный пробел."_qs});
    QCOMPARE(form_->Findings->Entries()[0].column, 64);
    QCOMPARE(form_->Log->Marks().size(), 1u);
    QVERIFY(!form_->Log->Marks()[0].error);
    // A mark stays while other lines change, and goes when its own does.
    form_->Log->appendPlainText(u"x"_qs);
    QCOMPARE(form_->Log->Marks().size(), 1u);
    QTextCursor cursor(form_->Log->document());
    cursor.insertText(u"1"_qs);
    QVERIFY(form_->Log->Marks().empty());
  }

  void warnsOfTheStartTimeAndOfPhantomsAddedTwice() {
    const QString protocol = Line(u"17"_qs, u"09:12:05"_qs, u"Petrov"_qs, u"Max 10"_qs);
    form_->Time->setText(u"9.00"_qs);
    Generate(protocol);
    QCOMPARE(EntryTexts(),
             QStringList{u"Время начала «9.00» записано не как часы:минуты[:секунды] цифрами "
                         u"(например, 09:00); оно прочитано как 00:00:09."_qs});
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(EntryTexts().last(),
             u"Фантомы уже оканчивались этими строками: они добавлены ещё раз."_qs);
    QCOMPARE(form_->fant->Lines().lines.size(), 2u);
  }

  void saysWhereACharacterBecameAQuestionMark() {
    Generate(Line(u"17"_qs, u"09:12:05"_qs, u"Pe\u2603rov"_qs, u"Max 10"_qs));
    QCOMPARE(EntryTexts(),
             QStringList{u"Строка 0: В столбце 19 стоит знак, которого нет в Windows-1251 (он стал "
                         u"«?»); строка прочитана так: первое поле «17», имя «Pe?rov», задача 2 "
                         u"«Max», результат «10», вердикт Bad."_qs});
  }

  // F8 and Shift+F8 walk the findings round, as in editors, putting the caret
  // on each one's line; so does choosing one in the list.
  void goesFromAFindingToItsLine() {
    QString protocol;
    for (int i = 0; i < 6; ++i) {
      protocol += (i % 2 ? Line(QString::number(i), u"09:10:00"_qs, u"A"_qs, u"Sum 1"_qs)
                         : u"header %1"_qs.arg(i)) +
                  u"\n"_qs;
    }
    Generate(protocol);
    QCOMPARE(form_->Findings->Entries().size(), 3u);
    const auto caretLine = [&] { return form_->Log->textCursor().block().blockNumber(); };
    QTest::keyClick(form_->fant, Qt::Key_F8);
    QCOMPARE(caretLine(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QCOMPARE(caretLine(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QCOMPARE(caretLine(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(caretLine(), 4);
    QVERIFY(!form_->Log->textCursor().hasSelection());

    QListWidget* list = form_->Findings->List();
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(caretLine(), 2);
    QCOMPARE(QApplication::focusWidget(), form_->Log);
  }

  void saveSaysWhatItWroteAndWhatBecameAQuestionMark() {
    QVERIFY(dir_.isValid());
    form_->fant->setPlainText(u"a\nb\u2603c\n"_qs);
    form_->NameFant->setText(u"Z\u2603Q"_qs);
    const QString path = QDir(dir_.path()).filePath(u"ph.txt"_qs);
    dialogs_.answers.push_back(path);
    form_->N1->trigger();
    QVERIFY(dialogs_.messages.empty());
    QCOMPARE(form_->Findings->Status(),
             u"Записаны %1 и %2"_qs.arg(
                 QDir::toNativeSeparators(path),
                 QDir::toNativeSeparators(QDir(dir_.path()).filePath(u"fantoms.cfg"_qs))));
    QCOMPARE(EntryTexts(),
             (QStringList{u"В фантомах есть знаки, которых нет в Windows-1251: в файл они "
                          u"записаны как «?» (первый — в строке 1 фантомов, столбце 2)."_qs,
                          u"В названии фантомов есть знаки, которых нет в Windows-1251: в "
                          u"fantoms.cfg они записаны как «?»."_qs}));
  }

  // The findings stand in the free area below the Generate button, inside
  // the controls' bounding box: no control moves, no scroll bar comes.
  void findingsStandInTheFreeArea() {
    const QRect panel = form_->Findings->geometry();
    QCOMPARE(panel, QRect(416, 496, 385, 113));
    for (QWidget* control :
         {static_cast<QWidget*>(form_->Button1), static_cast<QWidget*>(form_->fant),
          static_cast<QWidget*>(form_->tasks), static_cast<QWidget*>(form_->Button3)}) {
      QVERIFY2(!panel.intersects(control->geometry()), qPrintable(control->objectName()));
    }
    auto* scroll = qobject_cast<QScrollArea*>(form_->centralWidget());
    QVERIFY(scroll);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!form_->Findings->List()->accessibleName().isEmpty());
  }

  // The real box shows the explanation below the message, as plain text.
  void theRealBoxShowsTheDetailsAsText() {
    QString shown;
    test::ShownMessageFrame(
        form_.get(), u"Ошибка в строке 0 (неизвестная задача)."_qs, false,
        [&](const QMessageBox& box) { shown = box.informativeText(); },
        u"Текст задачи «<b>A</b>»: ни одна задача так не оканчивается."_qs);
    QCOMPARE(shown, u"Текст задачи «<b>A</b>»: ни одна задача так не оканчивается."_qs);
    auto* label = form_->findChild<QLabel*>(u"qt_msgbox_informativelabel"_qs);
    QVERIFY(!label || label->textFormat() == Qt::PlainText);
  }

  // A finding keeps to the line it names while the protocol is edited
  // around it: F8 goes to that line wherever it now stands. A finding whose
  // own line is changed or removed is struck out and skipped, its mark goes,
  // and the list says the protocol changed, until the next Generate.
  void findingsKeepToTheirLinesThroughEdits_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QList<bool>>("stale");
    QTest::addColumn<QStringList>("visited");  // the caret's line after each F8
    QTest::addColumn<QList<int>>("marked");    // the marked lines afterwards
    const QString h0 = u"header 0"_qs, h2 = u"header 2"_qs, h4 = u"header 4"_qs;
    QTest::newRow("the first line deleted")
        << u"delete line 0"_qs << QList<bool>{true, false, false} << QStringList{h2, h4, h2}
        << QList<int>{1, 3};
    QTest::newRow("a line typed above them all")
        << u"type a line at the start"_qs << QList<bool>{false, false, false}
        << QStringList{h0, h2, h4} << QList<int>{1, 3, 5};
    QTest::newRow("typed into a finding's line")
        << u"type at the end of line 2"_qs << QList<bool>{false, true, false}
        << QStringList{h0, h4, h0} << QList<int>{0, 4};
    QTest::newRow("Enter at the end of a good line")
        << u"Enter at the end of line 1"_qs << QList<bool>{false, false, false}
        << QStringList{h0, h2, h4} << QList<int>{0, 3, 5};
    QTest::newRow("the protocol replaced by two lines")
        << u"paste two lines over all"_qs << QList<bool>{true, true, true}
        << QStringList{u"-"_qs, u"-"_qs, u"-"_qs} << QList<int>{};
    QTest::newRow("the protocol cleared") << u"Очистить"_qs << QList<bool>{true, true, true}
                                          << QStringList{u"-"_qs, u"-"_qs, u"-"_qs} << QList<int>{};
  }
  void findingsKeepToTheirLinesThroughEdits() {
    QFETCH(QString, edit);
    QFETCH(QList<bool>, stale);
    QFETCH(QStringList, visited);
    QFETCH(QList<int>, marked);
    QString protocol;
    for (int i = 0; i < 6; ++i) {
      protocol += (i % 2 ? Line(QString::number(i), u"09:10:00"_qs, u"A"_qs, u"Sum 1"_qs)
                         : u"header %1"_qs.arg(i)) +
                  u"\n"_qs;
    }
    Generate(protocol);
    QCOMPARE(form_->Findings->Entries().size(), 3u);
    QVERIFY(!form_->Findings->ProtocolChanged());

    Memo* log = form_->Log;
    const auto caretAtEndOf = [&](int block) {
      QTextCursor cursor(log->document()->findBlockByNumber(block));
      cursor.movePosition(QTextCursor::EndOfBlock);
      log->setTextCursor(cursor);
      log->setFocus();
    };
    if (edit == u"delete line 0") {
      QTextCursor cursor(log->document());
      cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
      log->setTextCursor(cursor);
      log->setFocus();
      QTest::keyClick(log, Qt::Key_Delete);
    } else if (edit == u"type a line at the start") {
      log->moveCursor(QTextCursor::Start);
      log->setFocus();
      QTest::keyClick(log, Qt::Key_Return);
      QTest::keyClick(log, Qt::Key_Up);
      QTest::keyClicks(log, "new");
    } else if (edit == u"type at the end of line 2") {
      caretAtEndOf(2);
      QTest::keyClicks(log, "x");
    } else if (edit == u"Enter at the end of line 1") {
      caretAtEndOf(1);
      QTest::keyClick(log, Qt::Key_Return);
    } else if (edit == u"paste two lines over all") {
      QApplication::clipboard()->setText(u"a\nb"_qs);
      log->setFocus();
      QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(log, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::mouseClick(form_->Button2, Qt::LeftButton);
    }

    QList<bool> staleNow;
    for (const auto& entry : form_->Findings->Entries()) staleNow << entry.stale;
    QCOMPARE(staleNow, stale);
    QVERIFY(form_->Findings->ProtocolChanged());
    QCOMPARE(form_->Findings->List()->item(0)->text(), texts::ProtocolChanged());
    QList<int> marks;
    for (const Memo::LineMark& mark : log->Marks()) marks << mark.line;
    QCOMPARE(marks, marked);

    form_->fant->setFocus();
    QStringList went;
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
      went << (QApplication::focusWidget() == log ? log->textCursor().block().text() : u"-"_qs);
    }
    QCOMPARE(went, visited);

    // The next Generate reads the protocol as it now stands.
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(!form_->Findings->ProtocolChanged());
    for (const auto& entry : form_->Findings->Entries()) QVERIFY(!entry.stale);
  }

  // Besides its line's colour, a finding's mark underlines the character it
  // names, so that an invisible one is seen; a repeated line names none.
  void marksTheCharacterAFindingNames_data() {
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("underlined");  // the character, or nothing
    const QString good = Line(u"18"_qs, u"09:13:00"_qs, u"Ivanov"_qs, u"Sum 1 "_qs + kOk);
    QTest::newRow("a non-breaking space in the verdict")
        << Line(u"17"_qs, u"09:12:05"_qs, u"Petrov"_qs,
                u"Max 10 Все тесты\u00a0успешно пройдены"_qs) +
               u"\n"_qs + good
        << 0 << u"\u00a0"_qs;
    QTest::newRow("a character that became a question mark")
        << good + u"\n"_qs + Line(u"19"_qs, u"09:14:00"_qs, u"Pe\u2603rov"_qs, u"Max 10"_qs) << 1
        << u"\u2603"_qs;
    // The repeat is said on the line repeated, the first.
    QTest::newRow("a repeated line") << good + u"\n"_qs + good << 0 << QString();
  }
  void marksTheCharacterAFindingNames() {
    QFETCH(QString, protocol);
    QFETCH(int, line);
    QFETCH(QString, underlined);
    Generate(protocol);
    QVERIFY(dialogs_.messages.empty());
    const std::vector<Memo::LineMark> marks = form_->Log->Marks();
    QCOMPARE(marks.size(), 1u);
    QCOMPARE(marks[0].line, line);
    QStringList characters;
    for (const QTextEdit::ExtraSelection& selection : form_->Log->extraSelections()) {
      if (selection.format.underlineStyle() != QTextCharFormat::WaveUnderline) continue;
      characters << selection.cursor.selectedText();
      QCOMPARE(selection.cursor.block().blockNumber(), line);
    }
    QCOMPARE(characters, underlined.isEmpty() ? QStringList() : QStringList{underlined});
  }

  // Choosing a finding leads to what it is about: its line in the protocol
  // or the phantoms, the start time, the task list or the phantoms' name.
  void choosingAFindingLeadsToWhatItNames_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("atCaret");  // the memo's line, or the field's selected text
    QTest::newRow("a protocol line") << u"protocol"_qs << u"Log"_qs << u"header"_qs;
    QTest::newRow("the start time") << u"start"_qs << u"Time"_qs << u"9.00"_qs;
    QTest::newRow("too many tasks") << u"tasks"_qs << u"tasks"_qs << QString();
    QTest::newRow("phantoms added again") << u"again"_qs << u"fant"_qs << QString();
    QTest::newRow("a phantom character lost at Save")
        << u"phantom character"_qs << u"fant"_qs << u"b\u2603c"_qs;
    QTest::newRow("a name character lost at Save")
        << u"name"_qs << u"NameFant"_qs << u"Z\u2603Q"_qs;
  }
  void choosingAFindingLeadsToWhatItNames() {
    QFETCH(QString, what);
    QFETCH(QString, focus);
    QFETCH(QString, atCaret);
    const QString good = Line(u"17"_qs, u"09:12:05"_qs, u"Petrov"_qs, u"Max 10"_qs);
    const QString saved = QDir(dir_.path()).filePath(u"ph.txt"_qs);
    if (what == u"protocol") {
      Generate(good + u"\nheader\n"_qs);
    } else if (what == u"start") {
      form_->Time->setText(u"9.00"_qs);
      Generate(good);
    } else if (what == u"tasks") {
      QString many;
      for (int i = 0; i <= 100; ++i) many += u"Task %1\n"_qs.arg(i);
      Generate(good, many);
    } else if (what == u"again") {
      Generate(good);
      QTest::mouseClick(form_->Button1, Qt::LeftButton);
    } else if (what == u"phantom character") {
      form_->fant->setPlainText(u"a\nb\u2603c\n"_qs);
      dialogs_.answers.push_back(saved);
      form_->N1->trigger();
    } else {
      form_->NameFant->setText(u"Z\u2603Q"_qs);
      dialogs_.answers.push_back(saved);
      form_->N1->trigger();
    }
    const std::vector<FindingsPanel::Entry>& entries = form_->Findings->Entries();
    QVERIFY(!entries.empty());
    QListWidget* list = form_->Findings->List();
    const QList<QListWidgetItem*> rows = list->findItems(entries.back().text, Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    form_->Log->setFocus();
    list->setFocus();
    list->setCurrentItem(rows[0]);
    QTest::keyClick(list, Qt::Key_Return);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), focus);
    if (auto* memo = qobject_cast<Memo*>(focused)) {
      if (!atCaret.isEmpty()) QCOMPARE(memo->textCursor().block().text(), atCaret);
    } else if (auto* field = qobject_cast<QLineEdit*>(focused)) {
      QCOMPARE(field->selectedText(), atCaret);
    }
  }

  // The list shows whole rows: it is as high as a whole number of one-line
  // rows, and a row that does not fit whole below the others is not drawn.
  void listsWholeRows_data() {
    QTest::addColumn<int>("unreadable");  // lines that cannot be read, each a long finding
    QTest::newRow("one-line findings") << 0;
    QTest::newRow("findings over several lines") << 4;
  }
  void listsWholeRows() {
    QFETCH(int, unreadable);
    const QString good = Line(u"17"_qs, u"09:12:05"_qs, u"Petrov"_qs, u"Max 10"_qs);
    QString protocol = u"x\n"_qs.repeated(unreadable);
    // Twelve lines, each repeated: a finding each.
    for (int i = 0; i < 12; ++i) protocol += (good + u" "_qs.repeated(i) + u"\n"_qs).repeated(2);
    Generate(protocol);
    QListWidget* list = form_->Findings->List();
    QVERIFY(list->count() > 6);
    QApplication::processEvents();
    int oneLine = std::numeric_limits<int>::max();
    for (int row = 0; row < list->count(); ++row)
      oneLine = std::min(oneLine, list->visualItemRect(list->item(row)).height());
    const int viewport = list->viewport()->height();
    QVERIFY2(viewport % oneLine == 0, qPrintable(u"%1 of %2"_qs.arg(viewport).arg(oneLine)));
    QVERIFY(viewport / oneLine >= 3);

    // Below the last whole row, nothing is drawn.
    const QImage drawn = list->viewport()->grab().toImage();
    int below = 0;
    for (int row = 0; row < list->count(); ++row) {
      const QRect rect = list->visualItemRect(list->item(row));
      if (rect.bottom() < viewport) below = rect.bottom() + 1;
    }
    const QColor base = drawn.pixelColor(drawn.width() - 2, drawn.height() - 1);
    int drawnBelow = 0;
    for (int y = below * drawn.height() / viewport; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) drawnBelow += drawn.pixelColor(x, y) != base;
    }
    QCOMPARE(drawnBelow, 0);
  }

  // A run with more findings than the list holds ends the list with how many
  // more there are, without an icon, and a button (or Enter on that row)
  // saves them all, as a plain text file, one a line as listed.
  void savesTheWholeList_data() {
    QTest::addColumn<bool>("button");
    QTest::newRow("the button") << true;
    QTest::newRow("Enter on the row") << false;
  }
  void savesTheWholeList() {
    QFETCH(bool, button);
    QString protocol;
    for (int i = 0; i < 1003; ++i) protocol += u"x%1\n"_qs.arg(i);
    Generate(protocol);
    FindingsPanel* panel = form_->Findings;
    QCOMPARE(panel->More(), 3u);
    QCOMPARE(panel->Entries().size(), 1000u);
    QListWidget* list = panel->List();
    QListWidgetItem* more = list->item(list->count() - 1);
    QCOMPARE(more->text(), texts::MoreFindings(3));
    QVERIFY(more->icon().isNull());
    QVERIFY(panel->SaveListButton());

    const QString path = QDir(dir_.path()).filePath(u"list.txt"_qs);
    dialogs_.answers.push_back(path);
    if (button) {
      panel->SaveListButton()->click();
    } else {
      list->setFocus();
      list->setCurrentItem(more);
      QTest::keyClick(list, Qt::Key_Return);
    }
    QVERIFY(dialogs_.messages.size() == 1);  // the run's own refusal only
    QCOMPARE(dialogs_.proposals, QStringList{texts::WholeListFileName()});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xef\xbb\xbf"));
    QVERIFY(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_qs);
    QCOMPARE(lines.size(), 1004);  // and the empty piece after the last CR LF
    for (std::size_t i = 0; i < 1000; ++i)
      QCOMPARE(lines[static_cast<qsizetype>(i)], panel->Entries()[i].text);
    QVERIFY(lines[1002].startsWith(u"Ошибка в строке 1002 "_qs));
    QCOMPARE(panel->Status(), texts::WholeListSaved(QDir::toNativeSeparators(path)));
  }

  void saysWhenTheWholeListCannotBeSaved() {
    QString protocol;
    for (int i = 0; i < 1001; ++i) protocol += u"x%1\n"_qs.arg(i);
    Generate(protocol);
    const QString path = QDir(dir_.path()).filePath(u"no such folder/list.txt"_qs);
    dialogs_.answers.push_back(path);
    form_->Findings->SaveListButton()->click();
    QCOMPARE(dialogs_.messages.size(), 2u);
    QVERIFY2(dialogs_.messages[1].text.startsWith(u"Не удалось записать файл "_qs),
             qPrintable(dialogs_.messages[1].text));
    QVERIFY(!QFile::exists(path));
  }

  // Save says what it wrote and what it found, and keeps the findings of the
  // last Generate above its own; a later save's own replace an earlier's.
  void saveKeepsTheFindingsOfTheLastGenerate() {
    form_->Time->setText(u"9.00"_qs);
    Generate(Line(u"17"_qs, u"09:12:05"_qs, u"Petrov"_qs, u"Max 10"_qs));
    const QStringList run = EntryTexts();
    QCOMPARE(run.size(), 1);
    const QString path = QDir(dir_.path()).filePath(u"ph.txt"_qs);

    form_->NameFant->setText(u"Z\u2603Q"_qs);
    dialogs_.answers.push_back(path);
    form_->N1->trigger();
    QVERIFY(form_->Findings->Status().startsWith(u"Записаны "_qs));
    QCOMPARE(EntryTexts().size(), 2);
    QCOMPARE(EntryTexts().first(), run.first());
    QCOMPARE(EntryTexts().last(), texts::NameLosesCharacters(u"fantoms.cfg"_qs));

    form_->NameFant->setText(u"ZQ"_qs);
    dialogs_.answers.push_back(path);
    form_->N1->trigger();
    QCOMPARE(EntryTexts(), run);

    dialogs_.answers.push_back(QDir(dir_.path()).filePath(u"no such folder/ph.txt"_qs));
    form_->N1->trigger();
    QCOMPARE(form_->Findings->Status(), texts::NotSaved());
    QCOMPARE(EntryTexts(), run);
  }

  // The status line cuts a long text in the middle, so that what was done
  // and the companion's name stay in sight, and has the whole as its tooltip.
  void elidesALongStatusInTheMiddle_data() {
    QTest::addColumn<int>("folderLength");
    QTest::newRow("short") << 1;
    QTest::newRow("long") << 120;
  }
  void elidesALongStatusInTheMiddle() {
    QFETCH(int, folderLength);
    QDir(dir_.path()).mkdir(QString(folderLength, u'ф'));
    const QString path = QDir(dir_.path()).filePath(QString(folderLength, u'ф') + u"/ph.txt"_qs);
    dialogs_.answers.push_back(path);
    form_->N1->trigger();
    QVERIFY(dialogs_.messages.empty());
    const QString status = form_->Findings->Status();
    QVERIFY(status.endsWith(u"fantoms.cfg"_qs));
    const QLabel* line = form_->Findings->StatusLine();
    const QString shown = line->text();
    QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->contentsRect().width());
    if (shown == status) {
      QVERIFY(line->toolTip().isEmpty());
      QCOMPARE(folderLength, 1);
      return;
    }
    QVERIFY(shown.contains(u'…'));
    QVERIFY(shown.startsWith(u"Записаны "_qs));
    QVERIFY(shown.endsWith(u"fantoms.cfg"_qs));
    QCOMPARE(line->toolTip(), status);
    QCOMPARE(line->accessibleName(), status);
  }

  // A word wider than the list (a path, a pasted line) is broken at the
  // list's edge, its closing "»" kept in sight.
  void breaksALongWordOfAFinding() {
    const QString text = u"Текст задачи «"_qs + QString(300, u'ж') + u"»: ни одна задача."_qs;
    const QFont font = form_->Findings->List()->font();
    const int width = 300;
    const QStringList lines = WrappedLines(text, font, width);
    QVERIFY(lines.size() > 2);
    const QFontMetrics metrics(font);
    for (const QString& line : lines)
      QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= width, qPrintable(line));
    QCOMPARE(lines.join(QString()), text);
    QVERIFY(std::any_of(lines.begin(), lines.end(),
                        [](const QString& line) { return line.contains(u"»"_qs); }));
  }

  // Generate shows a busy cursor while it works, and the normal one again
  // before it shows a message.
  void showsABusyCursorWhileGenerating_data() {
    QTest::addColumn<QString>("protocol");
    QTest::newRow("phantoms added") << Line(u"17"_qs, u"09:12:05"_qs, u"Petrov"_qs, u"Max 10"_qs);
    QTest::newRow("a line that cannot be read") << u"x"_qs;
  }
  void showsABusyCursorWhileGenerating() {
    QFETCH(QString, protocol);
    struct Recording : test::FakeDialogs {
      QList<bool> busyAtMessage;
      void ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                       const QString& details) override {
        busyAtMessage << (QApplication::overrideCursor() != nullptr);
        FakeDialogs::ShowMessage(parent, caption, text, details);
      }
    } recording;
    form_ = std::make_unique<TForm1>(&recording);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QList<int> shapes;
    const auto record = [&] {
      const QCursor* cursor = QApplication::overrideCursor();
      shapes << (cursor ? int(cursor->shape()) : -1);
    };
    // While the phantoms are appended, or the findings listed.
    connect(form_->fant->document(), &QTextDocument::contentsChanged, this, record);
    connect(form_->Findings->List()->model(), &QAbstractItemModel::rowsInserted, this, record);
    form_->tasks->setPlainText(u"Sum\nMax"_qs);
    form_->Log->setPlainText(protocol);
    test::ChooseType(*form_, 0);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(!shapes.isEmpty());
    QCOMPARE(shapes, QList<int>(shapes.size(), int(Qt::WaitCursor)));
    QVERIFY(recording.busyAtMessage.size() <= 1);
    QVERIFY(!recording.busyAtMessage.contains(true));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    form_.reset();
  }

  void saysHowManyPhantomLinesWereAdded_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("said");
    QTest::newRow("0") << 0 << u"0 строк фантомов добавлено."_qs;
    QTest::newRow("1") << 1 << u"1 строка фантомов добавлена."_qs;
    QTest::newRow("2") << 2 << u"2 строки фантомов добавлены."_qs;
    QTest::newRow("4") << 4 << u"4 строки фантомов добавлены."_qs;
    QTest::newRow("5") << 5 << u"5 строк фантомов добавлено."_qs;
    QTest::newRow("11") << 11 << u"11 строк фантомов добавлено."_qs;
    QTest::newRow("12") << 12 << u"12 строк фантомов добавлено."_qs;
    QTest::newRow("14") << 14 << u"14 строк фантомов добавлено."_qs;
    QTest::newRow("21") << 21 << u"21 строка фантомов добавлена."_qs;
    QTest::newRow("22") << 22 << u"22 строки фантомов добавлены."_qs;
    QTest::newRow("111") << 111 << u"111 строк фантомов добавлено."_qs;
    QTest::newRow("112") << 112 << u"112 строк фантомов добавлено."_qs;
    QTest::newRow("1001") << 1001 << u"1001 строка фантомов добавлена."_qs;
    QTest::newRow("10000") << 10000 << u"10000 строк фантомов добавлено."_qs;
  }
  void saysHowManyPhantomLinesWereAdded() {
    QFETCH(int, count);
    QFETCH(QString, said);
    QCOMPARE(texts::PhantomsAdded(count), said);
  }

  // While the start time is not hours:minutes[:seconds] in digits, the field
  // says how Generate will read it and is tinted, before any Generate.
  void saysHowTheStartTimeReads_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");  // empty where it is a clock time
    QTest::newRow("a dot for a colon") << u"9.00"_qs << u"00:00:09"_qs;
    QTest::newRow("a letter") << u"9ч"_qs << u"00:00:09"_qs;
    QTest::newRow("empty") << QString() << u"00:00:00"_qs;
    QTest::newRow("a field too many") << u"9:00:00:00"_qs << u"09:00:00"_qs;
    QTest::newRow("hours and minutes") << u"09:00"_qs << QString();
    QTest::newRow("one digit each") << u"9:5"_qs << QString();
    QTest::newRow("seconds too") << u"10:30:15"_qs << QString();
  }
  void saysHowTheStartTimeReads() {
    QFETCH(QString, typed);
    QFETCH(QString, read);
    QLineEdit* time = form_->Time;
    const QColor plain = time->palette().color(QPalette::Base);
    time->setFocus();
    time->selectAll();
    QTest::keyClick(time, Qt::Key_Backspace);
    QTest::keyClicks(time, typed.toLatin1().constData());
    if (!typed.isEmpty() && time->text() != typed) time->setText(typed);  // beyond Latin-1
    QCOMPARE(time->text(), typed);
    if (read.isEmpty()) {
      QVERIFY(time->toolTip().isEmpty());
      QCOMPARE(time->palette().color(QPalette::Base), plain);
    } else {
      QVERIFY2(time->toolTip().contains(u"читается как "_qs + read, Qt::CaseInsensitive),
               qPrintable(time->toolTip()));
      QCOMPARE(time->accessibleDescription(), time->toolTip());
      QVERIFY(time->palette().color(QPalette::Base) != plain);
      time->setText(u"09:00"_qs);
      QVERIFY(time->toolTip().isEmpty());
      QCOMPARE(time->palette().color(QPalette::Base), plain);
    }
    QVERIFY(dialogs_.messages.empty());
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::FindingsTest)
#include "findings_test.moc"
