#include "window/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

#include "io/cp1251.h"
#include "tests/support/files.h"

namespace wraithen {
namespace {

// Answers the window's dialogs the way a test tells it to.
class FakeDialogs : public Dialogs {
 public:
  struct Message {
    QString caption, text;
  };

  void ShowMessage(QWidget*, const QString& caption, const QString& text) override {
    messages.push_back({caption, text});
  }
  std::optional<QString> AskSaveFileName(QWidget*, const QString& proposed) override {
    proposals.push_back(proposed);
    if (answers.empty()) return std::nullopt;
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<Message> messages;
  QStringList proposals;
  std::deque<std::optional<QString>> answers;
};

const QString kMarker = u"Программирование - "_qs;
const QString kAllTests = u"Все тесты успешно пройдены"_qs;

QString Submission(const QString& first, const QString& time, const QString& name,
                   const QString& tail) {
  return first + u" "_qs + time + u" 1 1 "_qs + name + u"("_qs + kMarker + u"C++) "_qs + tail;
}

using test::ReadBytes;

}  // namespace

class Unit1Test : public QObject {
  Q_OBJECT

 private:
  FakeDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
  QTemporaryDir dir_;

  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

  void ChooseType(int row) {
    QListWidget* list = form_->TOlymp;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }

  // Types `text` key by key; QTest::keyClicks takes Latin-1 only.
  void Type(QWidget* widget, const QString& text) {
    widget->setFocus();
    for (const QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(widget, &press);
      QApplication::sendEvent(widget, &release);
    }
  }

  // Pastes `text` into `memo` through the clipboard, at the caret.
  void Paste(Memo* memo, const QString& text) {
    QApplication::clipboard()->setText(text);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  }

  // Opens the File menu with the mouse and clicks `item`.
  void ChooseMenu(QAction* item) {
    QMenuBar* bar = form_->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(form_->File1->menuAction()).center());
    QVERIFY(QTest::qWaitFor([&] { return form_->File1->isVisible(); }));
    QTest::mouseClick(form_->File1, Qt::LeftButton, {},
                      form_->File1->actionGeometry(item).center());
  }

  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto& message : dialogs_.messages) texts << message.text;
    return texts;
  }

  // A team protocol of three good lines, with the tasks Sum and Max.
  void FillExample() {
    Paste(form_->tasks, u"Sum\r\nMax Log\r\n"_qs);
    Paste(form_->Log,
          Submission(u"17"_qs, u"09:12:05"_qs, u"Петров"_qs, u"Max 10 "_qs + kAllTests) +
              u"\r\n"_qs + Submission(u"21"_qs, u"10:02:31"_qs, u"Sidorova"_qs, u"Sum 0 WA"_qs) +
              u"\r\n"_qs);
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

 private slots:
  void init() {
    dialogs_ = FakeDialogs();
    form_ = std::make_unique<TForm1>(&dialogs_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QVERIFY(dir_.isValid());
  }
  void cleanup() {
    form_.reset();
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(Path(name));
  }

  void startsWithTheDefaults() {
    QCOMPARE(form_->objectName(), u"Form1"_qs);
    QCOMPARE(form_->windowTitle(), u"Wraithen"_qs);
    QCOMPARE(form_->frameGeometry().topLeft(), QPoint(230, 60));
    QCOMPARE(form_->frameGeometry().size(), QSize(833, 695));
    QCOMPARE(form_->competitionType(), ctNone);
    for (Memo* memo : {form_->Log, form_->tasks, form_->fant}) {
      QVERIFY(memo->document()->isEmpty());
      QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
    QCOMPARE(form_->Time->text(), u"09:00"_qs);
    QCOMPARE(form_->NameFant->text(), u"ZQ"_qs);
    QCOMPARE(form_->TOlymp->count(), 2);
    QCOMPARE(form_->TOlymp->item(0)->text(), u"Командные соревнования"_qs);
    QCOMPARE(form_->TOlymp->item(1)->text(), u"Личные соревнования"_qs);
    QVERIFY(form_->TOlymp->selectedItems().isEmpty());
    QCOMPARE(form_->TOlymp->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(form_->font().family() == u"MS Sans Serif"_qs || form_->font().pointSize() == 8);
  }

  void placesEveryControlAsTheTableSays() {
    const struct {
      const char* name;
      QRect geometry;
      QString text;
    } controls[] = {
        {"Log", {8, 32, 385, 409}, {}},
        {"GroupBox1", {8, 16, 385, 17}, u"Протокол"_qs},
        {"TOlymp", {8, 472, 145, 33}, {}},
        {"GroupBox2", {8, 456, 145, 17}, u"Тип соревнования"_qs},
        {"tasks", {176, 472, 225, 137}, {}},
        {"GroupBox3", {176, 456, 225, 17}, u"Список задач"_qs},
        {"fant", {416, 32, 385, 409}, {}},
        {"GroupBox4", {416, 16, 385, 17}, u"Фантомы"_qs},
        {"GroupBox5", {8, 520, 161, 17}, u"Время начала соревнования"_qs},
        {"Time", {8, 536, 161, 21}, u"09:00"_qs},
        {"Button1", {416, 464, 153, 25}, u"Сгенерировать фантомы"_qs},
        {"GroupBox6", {8, 568, 161, 17}, u"Название фантомов"_qs},
        {"NameFant", {8, 584, 161, 21}, u"ZQ"_qs},
        {"Button2", {312, 440, 81, 17}, u"Очистить"_qs},
        {"Button3", {728, 440, 73, 17}, u"Очистить"_qs},
    };
    for (const auto& c : controls) {
      auto* widget = form_->findChild<QWidget*>(QLatin1String(c.name));
      QVERIFY2(widget, c.name);
      QCOMPARE(widget->geometry(), c.geometry);
      if (auto* box = qobject_cast<QGroupBox*>(widget)) QCOMPARE(box->title(), c.text);
      if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), c.text);
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) QCOMPARE(edit->text(), c.text);
    }
  }

  void scrollsWhenSmallerThanItsControls() {
    auto* scroll = qobject_cast<QScrollArea*>(form_->centralWidget());
    QVERIFY(scroll);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    form_->resize(400, 300);
    QVERIFY(QTest::qWaitFor([&] { return scroll->horizontalScrollBar()->isVisible(); }));
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    QCOMPARE(form_->Button3->geometry(), QRect(728, 440, 73, 17));  // the controls stay put
    QVERIFY(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
  }

  void namesEachInputByItsCaption() {
    const std::pair<QWidget*, QString> inputs[] = {
        {form_->Log, u"Протокол"_qs},
        {form_->TOlymp, u"Тип соревнования"_qs},
        {form_->tasks, u"Список задач"_qs},
        {form_->fant, u"Фантомы"_qs},
        {form_->Time, u"Время начала соревнования"_qs},
        {form_->NameFant, u"Название фантомов"_qs},
    };
    for (const auto& [widget, name] : inputs) QCOMPARE(widget->accessibleName(), name);
  }

  void hasTheFileMenuWithoutShortcuts() {
    QCOMPARE(form_->File1->title(), u"&Файл"_qs);
    const QList<QAction*> items = form_->File1->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0], form_->N1);
    QCOMPARE(items[1], form_->Exit1);
    QCOMPARE(form_->N1->text(), u"&Сохранить"_qs);
    QCOMPARE(form_->Exit1->text(), u"В&ыход"_qs);
    for (QAction* item : items) QVERIFY(item->shortcut().isEmpty());
  }

  void tabWalksTheControlsInOrder() {
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->Log->setFocus();
    QWidget* const order[] = {form_->TOlymp,  form_->tasks,    form_->fant,    form_->Time,
                              form_->Button1, form_->NameFant, form_->Button2, form_->Button3};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void generatesTeamLinesAfterTheExistingText() {
    FillExample();
    form_->fant->setPlainText(u"typed"_qs);  // no break at the end
    ChooseType(0);
    Click(form_->Button1);
    QVERIFY(dialogs_.messages.empty());
    QCOMPARE(form_->competitionType(), ctTeam);
    QCOMPARE(form_->fant->Text1251(),
             QByteArray("typed\r\n01:02:31,Sidorova_ZQ21,---,---,1,Bad,0\r\n"
                        "00:12:05,\xcf\xe5\xf2\xf0\xee\xe2_ZQ17,---,---,2,Ok,10"));
  }

  void generatesIndividualLinesAfterABreak() {
    FillExample();
    form_->fant->setPlainText(u"typed\n"_qs);
    ChooseType(1);
    Click(form_->Button1);
    QCOMPARE(form_->competitionType(), ctIndividual);
    QCOMPARE(form_->fant->Text1251(),
             QByteArray("typed\r\nSidorova_ZQ21,---,---,1,0\r\n\xcf\xe5\xf2\xf0\xee\xe2_ZQ17,---,--"
                        "-,2,10\r\n"));
  }

  void generatingTwiceAppendsTwice() {
    FillExample();
    ChooseType(1);
    Click(form_->Button1);
    Click(form_->Button1);
    QCOMPARE(form_->fant->Lines().lines.size(), 4u);
    QCOMPARE(form_->fant->Text1251().count("Sidorova_ZQ21"), 2);
  }

  void showsEachMessageAndLeavesThePhantomsAlone() {
    FillExample();
    form_->fant->setPlainText(u"kept"_qs);
    Click(form_->Button1);  // no type chosen
    QCOMPARE(MessageTexts(), QStringList{u"Выберите тип соревнования!"_qs});
    QCOMPARE(dialogs_.messages[0].caption,
             ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(form_->competitionType(), ctNone);

    ChooseType(0);
    form_->Time->setText(u"10:00"_qs);
    Click(form_->Button1);
    QCOMPARE(MessageTexts().last(), u"Ошибка в строке 0 (переход через 00:00)."_qs);

    QString many;
    for (int i = 0; i <= 100; ++i) many += u"Task "_qs + QString::number(i) + u"\n"_qs;
    form_->tasks->setPlainText(many);
    Click(form_->Button1);
    QCOMPARE(MessageTexts().last(), u"Слишком много задач (больше 100)."_qs);
    QCOMPARE(form_->fant->toPlainText(), u"kept"_qs);
  }

  void selectsTheLineAMessageNames() {
    Paste(form_->tasks, u"Sum\n"_qs);
    const QString bad = Submission(u"2"_qs, u"09:20:00"_qs, u"B"_qs, u"Nothing 1"_qs);
    form_->Log->setPlainText(Submission(u"1"_qs, u"09:10:00"_qs, u"A"_qs, u"Sum 1"_qs) + u"\n"_qs +
                             bad + u"\n"_qs +
                             Submission(u"3"_qs, u"09:30:00"_qs, u"C"_qs, u"Sum 1"_qs));
    ChooseType(0);
    Click(form_->Button1);
    QCOMPARE(MessageTexts(), QStringList{u"Ошибка в строке 1 (неизвестная задача)."_qs});
    QCOMPARE(form_->Log->textCursor().selectedText(), bad);
    QVERIFY(form_->fant->document()->isEmpty());
  }

  void clearButtonsEmptyTheirOwnMemo() {
    FillExample();
    ChooseType(0);
    Click(form_->Button1);
    const QByteArray phantoms = form_->fant->Text1251();
    Click(form_->Button2);
    QVERIFY(form_->Log->document()->isEmpty());
    QCOMPARE(form_->fant->Text1251(), phantoms);
    QVERIFY(!form_->tasks->document()->isEmpty());
    Click(form_->Button3);
    QVERIFY(form_->fant->document()->isEmpty());
    QCOMPARE(form_->competitionType(), ctTeam);
  }

  void savesBothFilesByteForByte() {
    FillExample();
    ChooseType(1);
    Click(form_->Button1);
    form_->NameFant->clear();
    Type(form_->NameFant, u"Фантомы 1"_qs);
    ChooseType(0);  // a choice alone does not change the type Generate fixed
    dialogs_.answers = {Path(u"итог.txt"_qs)};
    ChooseMenu(form_->N1);
    QVERIFY(dialogs_.messages.empty());
    QCOMPARE(
        ReadBytes(Path(u"итог.txt"_qs)),
        QByteArray("Sidorova_ZQ21,---,---,1,0\r\n\xcf\xe5\xf2\xf0\xee\xe2_ZQ17,---,---,2,10\r\n"));
    QCOMPARE(ReadBytes(Path(u"pfantoms.cfg"_qs)),
             QByteArray("\xd4\xe0\xed\xf2\xee\xec\xfb 1\r\n\xe8\xf2\xee\xe3.txt\r\n"));
    QVERIFY(!QFile::exists(Path(u"fantoms.cfg"_qs)));
  }

  void savesBeforeAnyGenerateAndAnEmptyMemo() {
    dialogs_.answers = {Path(u"empty.txt"_qs)};
    ChooseMenu(form_->N1);
    QCOMPARE(ReadBytes(Path(u"empty.txt"_qs)), QByteArray());
    QCOMPARE(ReadBytes(Path(u"fantoms.cfg"_qs)), QByteArray("ZQ\r\nempty.txt\r\n"));
  }

  void keepsHandTypedTextAsItStands() {
    Type(form_->fant, u"a\u00a0b"_qs);
    QTest::keyClick(form_->fant, Qt::Key_Return);
    Type(form_->fant, u"last"_qs);
    dialogs_.answers = {Path(u"hand.txt"_qs)};
    ChooseMenu(form_->N1);
    QCOMPARE(ReadBytes(Path(u"hand.txt"_qs)), QByteArray("a\xa0"
                                                         "b\r\nlast"));
  }

  void proposesTheLastChosenNameAndCancelWritesNothing() {
    dialogs_.answers = {std::nullopt, Path(u"one.txt"_qs), std::nullopt};
    ChooseMenu(form_->N1);
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
    ChooseMenu(form_->N1);
    ChooseMenu(form_->N1);
    QCOMPARE(dialogs_.proposals, QStringList({QString(), QString(), Path(u"one.txt"_qs)}));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files),
             QStringList({u"fantoms.cfg"_qs, u"one.txt"_qs}));
  }

  void reportsAFolderThatCannotBeWritten() {
    const QString target = Path(u"no such folder/ph.txt"_qs);
    dialogs_.answers = {target};
    ChooseMenu(form_->N1);
    QCOMPARE(dialogs_.messages.size(), 1u);
    QVERIFY2(
        dialogs_.messages[0].text.startsWith(u"Не удалось записать файл "_qs + target + u": "_qs),
        qPrintable(dialogs_.messages[0].text));
  }

  void takesALargePasteOfAnyBytes() {
    // Random bytes with every value, NUL and line breaks among them, and a
    // line far over 4096 characters: one message, nothing appended.
    QByteArray bytes(8 << 20, Qt::Uninitialized);
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<char>(state >> 24);
    }
    bytes.replace(0, 20001, QByteArray(20000, 'x') + '\n');
    form_->Log->setPlainText(FromCp1251(bytes));
    Paste(form_->tasks, u"Sum\n"_qs);
    ChooseType(0);
    Click(form_->Button1);
    QCOMPARE(MessageTexts(), QStringList{u"Ошибка в строке 0 (переход через 00:00)."_qs});
    QVERIFY(form_->fant->document()->isEmpty());
    QCOMPARE(form_->Log->textCursor().selectedText().size(), 20000);
  }

  void exitClosesTheWindow() {
    QVERIFY(form_->isVisible());
    ChooseMenu(form_->Exit1);
    QVERIFY(!form_->isVisible());
  }

  void captionFollowsTheExecutableName() {
    const std::pair<QString, QString> cases[] = {
        {u"/usr/bin/wraithen"_qs, u"wraithen"_qs},
        {u"/opt/WRAITHEN.EXE"_qs, u"Wraithen"_qs},
        {u"/x/My.Tool.bin"_qs, u"My"_qs},
        {u"/x/ИМЯ"_qs, u"Имя"_qs},
    };
    for (const auto& [path, title] : cases) QCOMPARE(ApplicationTitle(path), title);
  }

  void rendersTheWindow() {
    FillExample();
    ChooseType(0);
    Click(form_->Button1);
    QVERIFY(form_->grab().save(QStringLiteral(WRAITHEN_SCREENSHOT)));
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::Unit1Test)
#include "unit1_test.moc"
