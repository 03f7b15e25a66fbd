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

#include "io/cp1251.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/message_box.h"
#include "tests/support/shown_form.h"
#include "window/Unit1.h"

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
    QCOMPARE(form_->Findings->Status(), u"2 строк фантомов добавлено"_qs);
    QCOMPARE(EntryTexts(),
             QStringList{u"Строка 0: Вердикт прочитан как Bad: в столбце 64 вместо пробела стоит "
                         u"неразрывный пробел."_qs});
    QCOMPARE(form_->Findings->Entries()[0].column, 64);
    QCOMPARE(form_->Log->Marks().size(), 1u);
    QVERIFY(!form_->Log->Marks()[0].error);
    // The marks go when the protocol changes.
    form_->Log->appendPlainText(u"x"_qs);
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
};

}  // namespace wraithen

QTEST_MAIN(wraithen::FindingsTest)
#include "findings_test.moc"
