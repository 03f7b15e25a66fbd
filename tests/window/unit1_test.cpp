#include "window/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>

#include "io/cp1251.h"
#include "tests/support/captions.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/files.h"
#include "tests/support/message_box.h"
#include "tests/support/protocol.h"
#include "tests/support/shown_form.h"
#include "window/findings_texts.h"

namespace wraithen {
namespace {

using test::ReadBytes;

// A protocol line as the judging system prints it.
QString Submission(const QString& first, const QString& time, const QString& name,
                   const QString& tail) {
  return FromCp1251(test::Submission(ToCp1251(first).toStdString(), ToCp1251(time).toStdString(),
                                     ToCp1251(name).toStdString(), ToCp1251(tail).toStdString()));
}

const QString kAllTests = FromCp1251(test::kAllTests);

}  // namespace

class Unit1Test : public QObject {
  Q_OBJECT

 private:
  test::FakeDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
  QTemporaryDir dir_;

  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

  void ChooseType(int row) { test::ChooseType(*form_, row); }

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

  // Opens the File menu with the mouse and clicks `item`; false when the
  // menu did not open.
  [[nodiscard]] bool ChooseMenu(QAction* item) {
    QMenuBar* bar = form_->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(form_->File1->menuAction()).center());
    if (!QTest::qWaitFor([&] { return form_->File1->isVisible(); })) return false;
    QTest::mouseClick(form_->File1, Qt::LeftButton, {},
                      form_->File1->actionGeometry(item).center());
    return true;
  }

  // A team protocol of two good lines, with the tasks Sum and Max.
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
    QVERIFY(test::ShowNewForm(form_, dialogs_));
    QVERIFY(dir_.isValid());
  }
  void cleanup() {
    form_.reset();
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(Path(name));
  }

  void startsWithTheDefaults() {
    QCOMPARE(form_->objectName(), u"Form1"_qs);
    QCOMPARE(form_->windowTitle(), u"Wraithen"_qs);
    QCOMPARE(form_->frameGeometry(), QRect(230, 60, 833, 695));
    QCOMPARE(form_->competitionType(), ctNone);
    for (Memo* memo : {form_->Log, form_->tasks, form_->fant}) {
      QVERIFY2(memo->document()->isEmpty(), qPrintable(memo->objectName()));
      QVERIFY2(memo->lineWrapMode() == QPlainTextEdit::NoWrap, qPrintable(memo->objectName()));
    }
    QCOMPARE(form_->Time->text(), u"09:00"_qs);
    QCOMPARE(form_->NameFant->text(), u"ZQ"_qs);
    QCOMPARE(form_->TOlymp->count(), 2);
    QCOMPARE(form_->TOlymp->item(0)->text(), u"Командные соревнования"_qs);
    QCOMPARE(form_->TOlymp->item(1)->text(), u"Личные соревнования"_qs);
    QVERIFY(form_->TOlymp->selectedItems().isEmpty());
    QCOMPARE(form_->TOlymp->selectionMode(), QAbstractItemView::SingleSelection);
  }

  // The font is one of the chosen families itself, not a substitute that the
  // font system found for a missing one, at 11 pixels.
  void usesAnInstalledWindowFont() {
    const QFontInfo shown(form_->font());
    QVERIFY2(WindowFontFamilies().contains(shown.family()), qPrintable(shown.family()));
    QCOMPARE(shown.pixelSize(), 11);
    QCOMPARE(form_->Log->font(), form_->font());
  }

  void placesEveryControlAsTheTableSays_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Log") << QRect(8, 32, 385, 409) << QString();
    QTest::newRow("GroupBox1") << QRect(8, 16, 385, 17) << u"Протокол"_qs;
    QTest::newRow("TOlymp") << QRect(8, 472, 145, 33) << QString();
    QTest::newRow("GroupBox2") << QRect(8, 456, 145, 17) << u"Тип соревнования"_qs;
    QTest::newRow("tasks") << QRect(176, 472, 225, 137) << QString();
    QTest::newRow("GroupBox3") << QRect(176, 456, 225, 17) << u"Список задач"_qs;
    QTest::newRow("fant") << QRect(416, 32, 385, 409) << QString();
    QTest::newRow("GroupBox4") << QRect(416, 16, 385, 17) << u"Фантомы"_qs;
    QTest::newRow("GroupBox5") << QRect(8, 520, 161, 17) << u"Время начала соревнования"_qs;
    QTest::newRow("Time") << QRect(8, 536, 161, 21) << u"09:00"_qs;
    QTest::newRow("Button1") << QRect(416, 464, 153, 25) << u"Сгенерировать фантомы"_qs;
    QTest::newRow("GroupBox6") << QRect(8, 568, 161, 17) << u"Название фантомов"_qs;
    QTest::newRow("NameFant") << QRect(8, 584, 161, 21) << u"ZQ"_qs;
    QTest::newRow("Button2") << QRect(312, 440, 81, 17) << u"Очистить"_qs;
    QTest::newRow("Button3") << QRect(728, 440, 73, 17) << u"Очистить"_qs;
  }
  void placesEveryControlAsTheTableSays() {
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    if (auto* box = qobject_cast<QGroupBox*>(widget)) QCOMPARE(box->title(), text);
    if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) QCOMPARE(edit->text(), text);
  }

  // Each caption, list item and button text fits whole, in width and height,
  // in the place that the style gives it within its control.
  void showsEveryTextWhole() {
#ifdef Q_OS_WIN
    // Under wine the fonts are wine's own, not those of a Windows system, and
    // the Windows style gives the 17-pixel strips less room than they draw in.
    QSKIP("text fit is checked with the Linux build's fonts");
#endif
    const std::vector<test::Caption> captions = test::Captions(*form_);
    QCOMPARE(captions.size(), 11u);  // six group boxes, two list items, three buttons
    for (const test::Caption& caption : captions) {
      QVERIFY2(caption.Whole(), qPrintable(caption.Describe()));
    }
  }

  // A caption strip shows its title alone: no piece of a group box's frame
  // beside it.
  void drawsNothingBesideEachCaption() {
    const QList<QGroupBox*> boxes = form_->findChildren<QGroupBox*>();
    QCOMPARE(boxes.size(), 6);
    QStringList drawn;
    for (QGroupBox* box : boxes) {
      if (const QString what = test::DrawnBesideTitle(*box); !what.isEmpty()) drawn << what;
    }
    QVERIFY2(drawn.isEmpty(), qPrintable(drawn.join(u"; "_qs)));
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

  void namesEachInputByItsCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("Log") << u"Протокол"_qs;
    QTest::newRow("TOlymp") << u"Тип соревнования"_qs;
    QTest::newRow("tasks") << u"Список задач"_qs;
    QTest::newRow("fant") << u"Фантомы"_qs;
    QTest::newRow("Time") << u"Время начала соревнования"_qs;
    QTest::newRow("NameFant") << u"Название фантомов"_qs;
  }
  void namesEachInputByItsCaption() {
    QFETCH(QString, caption);
    auto* widget = form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QCOMPARE(widget->accessibleName(), caption);
  }

  void hasTheFileMenuWithoutShortcuts() {
    QCOMPARE(form_->menuBar()->objectName(), u"MainMenu1"_qs);
    QCOMPARE(form_->File1->title(), u"&Файл"_qs);
    const QList<QAction*> items = form_->File1->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0], form_->N1);
    QCOMPARE(items[1], form_->Exit1);
    QCOMPARE(form_->N1->text(), u"&Сохранить"_qs);
    QCOMPARE(form_->Exit1->text(), u"В&ыход"_qs);
    for (QAction* item : items) QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->text()));
  }

  // Tab walks the controls in the table's order and from the last back to
  // the first; Shift+Tab walks back. Nothing else takes the keyboard, by Tab
  // or by click.
  void tabWalksOnlyTheControlsInOrder() {
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const QList<QWidget*> order = {
        form_->Log,     form_->TOlymp,   form_->tasks,   form_->fant,    form_->Time,
        form_->Button1, form_->NameFant, form_->Button2, form_->Button3, form_->Findings->List()};
    // Which control has the focus where `expected` should, when another does.
    const auto focusFault = [](const QWidget* expected) {
      const auto name = [](const QWidget* widget) {
        return widget ? widget->metaObject()->className() + u" "_qs + widget->objectName()
                      : u"nothing"_qs;
      };
      return name(QApplication::focusWidget()) + u" has the focus, not "_qs + name(expected);
    };
    form_->Log->setFocus();
    for (qsizetype i = 1; i <= order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY2(QApplication::focusWidget() == order[i % order.size()],
               qPrintable(u"Tab: "_qs + focusFault(order[i % order.size()])));
    }
    for (qsizetype i = order.size(); i-- > 0;) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QVERIFY2(QApplication::focusWidget() == order[i],
               qPrintable(u"Shift+Tab: "_qs + focusFault(order[i])));
    }
    for (QWidget* widget : form_->findChildren<QWidget*>()) {
      if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(form_.get())) continue;
      QWidget* taker = widget->focusProxy() ? widget->focusProxy() : widget;
      QVERIFY2(order.contains(taker),
               qPrintable(widget->metaObject()->className() + u" "_qs + widget->objectName()));
    }
  }

  // Enter and keypad Enter press the focused button, as Space does, once
  // however long the key is held.
  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("repeats");  // auto-repeated presses while held
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("phantoms");
    QTest::addColumn<QStringList>("messages");
    const QString log = u"protocol"_qs, phantoms = u"phantoms"_qs;
    const QStringList noType = {u"Выберите тип соревнования!"_qs};
    struct Key {
      const char* name;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int repeats;
    };
    const Key keys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier, 0},
                        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 0},
                        {"held Enter", Qt::Key_Return, Qt::NoModifier, 3},
                        {"Space", Qt::Key_Space, Qt::NoModifier, 0}};
    for (const Key& key : keys) {
      const auto row = [&](const char* button) -> QTestData& {
        return QTest::newRow((QByteArray(button) + ' ' + key.name).constData())
               << QString::fromLatin1(button) << int(key.key) << int(key.modifiers) << key.repeats;
      };
      row("Button1") << log << phantoms << noType;
      row("Button2") << QString() << phantoms << QStringList();
      row("Button3") << log << QString() << QStringList();
    }
  }
  void enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, repeats);
    QFETCH(QString, log);
    QFETCH(QString, phantoms);
    QFETCH(QStringList, messages);
    form_->Log->setPlainText(u"protocol"_qs);
    form_->fant->setPlainText(u"phantoms"_qs);
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    auto* target = form_->findChild<QPushButton*>(button);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    int clicks = 0;
    connect(target, &QPushButton::clicked, this, [&] { ++clicks; });
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTest::keyPress(target, Qt::Key(key), mods);
    for (int i = 0; i < repeats; ++i) {
      QKeyEvent again(QEvent::KeyPress, key, mods, QString(), /*autorep=*/true);
      QApplication::sendEvent(target, &again);
    }
    QTest::keyRelease(target, Qt::Key(key), mods);
    QCOMPARE(clicks, 1);
    QCOMPARE(form_->Log->toPlainText(), log);
    QCOMPARE(form_->fant->toPlainText(), phantoms);
    QCOMPARE(dialogs_.MessageTexts(), messages);
  }

  // Elsewhere Enter keeps its own meaning: a new line in the memos, nothing
  // in the fields and the list; no button is pressed.
  void enterElsewherePressesNoButton_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("lines");  // the memo's lines afterwards; 0 for no memo
    for (const char* control : {"Log", "tasks", "fant", "TOlymp", "Time", "NameFant"}) {
      const bool memo = QByteArray(control) == "Log" || QByteArray(control) == "tasks" ||
                        QByteArray(control) == "fant";
      for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        const char* name = key == Qt::Key_Return ? " Enter" : " keypad Enter";
        QTest::newRow((QByteArray(control) + name).constData())
            << QString::fromLatin1(control) << key << (memo ? 2 : 0);
      }
    }
  }
  void enterElsewherePressesNoButton() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, lines);
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    int clicks = 0;
    for (QPushButton* button : {form_->Button1, form_->Button2, form_->Button3}) {
      connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    }
    auto* widget = form_->findChild<QWidget*>(control);
    QVERIFY(widget);
    widget->setFocus();
    auto* memo = qobject_cast<Memo*>(widget);
    if (memo) {
      memo->setPlainText(u"line"_qs);
      memo->moveCursor(QTextCursor::End);
    }
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(clicks, 0);
    QVERIFY(dialogs_.messages.empty());
    if (memo) QCOMPARE(memo->document()->blockCount(), lines);
  }

  // Once a type is chosen, nothing the operator or an assistive tool does
  // leaves the list with no choice, so Generate never falls back to none.
  void keepsTheChosenTypeChosen_data() {
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("how");
    for (const int row : {0, 1}) {
      const QByteArray type = row == 0 ? "team: " : "individual: ";
      for (const char* how : {"Ctrl+Space", "Ctrl+click", "click below the items",
                              "accessible toggle", "accessible unselect", "clear selection"}) {
        QTest::newRow((type + how).constData()) << row << QString::fromLatin1(how);
      }
    }
  }
  void keepsTheChosenTypeChosen() {
    QFETCH(int, chosen);
    QFETCH(QString, how);
    QListWidget* list = form_->TOlymp;
    ChooseType(chosen);
    QCOMPARE(list->selectedItems(), QList{list->item(chosen)});
    const QRect item = list->visualItemRect(list->item(chosen));
    if (how == u"Ctrl+Space") {
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    } else if (how == u"Ctrl+click") {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, item.center());
    } else if (how == u"click below the items") {
      const QRect last = list->visualItemRect(list->item(1));
      QVERIFY(last.bottom() + 2 < list->viewport()->height());
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        QPoint(last.center().x(), last.bottom() + 2));
    } else if (how.startsWith(u"accessible")) {
      QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
      QVERIFY(table && table->tableInterface());
      if (how == u"accessible unselect") {
        table->tableInterface()->unselectRow(chosen);
      } else {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(chosen, 0);
        QVERIFY(cell && cell->actionInterface());
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      }
    } else {
      list->clearSelection();
    }
    QCOMPARE(list->selectedItems(), QList{list->item(chosen)});
    Click(form_->Button1);
    QCOMPARE(form_->competitionType(), chosen == 0 ? ctTeam : ctIndividual);
    QVERIFY(!dialogs_.MessageTexts().contains(u"Выберите тип соревнования!"_qs));
  }

  // Before anything is chosen the first of these keys chooses the first type,
  // as in a list box, though the view's current row already sits on it;
  // after that the keys move as usual.
  void theFirstKeyChoosesTheFirstType_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("Home") << int(Qt::Key_Home);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void theFirstKeyChoosesTheFirstType() {
    QFETCH(int, key);
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->Log->setFocus();
    QTest::keyClick(form_->Log, Qt::Key_Tab);
    QListWidget* list = form_->TOlymp;
    QCOMPARE(QApplication::focusWidget(), list);
    QVERIFY(list->selectedItems().isEmpty());
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->selectedItems(), QList{list->item(0)});
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->selectedItems(), QList{list->item(1)});
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->selectedItems(), QList{list->item(0)});
  }

  // The phantom lines go after what the phantoms memo holds: behind a break
  // of their own when its last line has none.
  void generatesLinesAfterTheExistingText_data() {
    QTest::addColumn<int>("typeRow");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("phantoms");
    QTest::newRow("team, after a line without a break")
        << 0 << u"typed"_qs << int{ctTeam}
        << u"typed\r\n01:02:31,Sidorova_ZQ21,---,---,1,Bad,0\r\n"
           u"00:12:05,Петров_ZQ17,---,---,2,Ok,10"_qs;
    QTest::newRow("individual, after a break")
        << 1 << u"typed\n"_qs << int{ctIndividual}
        << u"typed\r\nSidorova_ZQ21,---,---,1,0\r\nПетров_ZQ17,---,---,2,10\r\n"_qs;
  }
  void generatesLinesAfterTheExistingText() {
    QFETCH(int, typeRow);
    QFETCH(QString, existing);
    QFETCH(int, type);
    QFETCH(QString, phantoms);
    FillExample();
    form_->fant->setPlainText(existing);
    ChooseType(typeRow);
    Click(form_->Button1);
    QVERIFY(dialogs_.messages.empty());
    QCOMPARE(form_->competitionType(), static_cast<CompetitionType>(type));
    QCOMPARE(form_->fant->Text1251(), ToCp1251(phantoms));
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
    QCOMPARE(dialogs_.MessageTexts(), QStringList{u"Выберите тип соревнования!"_qs});
    QCOMPARE(dialogs_.messages[0].caption,
             ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(form_->competitionType(), ctNone);
    // The focus goes where the type is chosen.
    QCOMPARE(form_->focusWidget(), form_->TOlymp);

    ChooseType(0);
    form_->Time->setText(u"10:00"_qs);
    Click(form_->Button1);
    QCOMPARE(dialogs_.MessageTexts().last(), u"Ошибка в строке 0 (переход через 00:00)."_qs);

    QString many;
    for (int i = 0; i <= 100; ++i) many += u"Task "_qs + QString::number(i) + u"\n"_qs;
    form_->tasks->setPlainText(many);
    Click(form_->Button1);
    QCOMPARE(dialogs_.MessageTexts().last(), u"Слишком много задач (больше 100)."_qs);
    QCOMPARE(form_->fant->toPlainText(), u"kept"_qs);
  }

  // The failing line is marked, not selected, with the caret at its start,
  // and shown from its start, however long it is and wherever the view was
  // scrolled to.
  void marksTheLineAMessageNames_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("short line") << 0;
    QTest::newRow("line wider than the memo") << 400;
  }
  void marksTheLineAMessageNames() {
    QFETCH(int, length);
    Paste(form_->tasks, u"Sum\n"_qs);
    const QString bad =
        Submission(u"2"_qs, u"09:20:00"_qs, u"B"_qs, u"Nothing 1 "_qs + QString(length, u'x'));
    QString protocol;
    for (int i = 0; i < 60; ++i) {
      protocol +=
          Submission(QString::number(i + 10), u"09:10:00"_qs, u"A"_qs, u"Sum 1"_qs) + u"\n"_qs;
    }
    protocol += bad + u"\n"_qs +
                Submission(u"3"_qs, u"09:30:00"_qs, u"C"_qs, u"Sum 1 "_qs + QString(600, u'y'));
    Paste(form_->Log, protocol);  // the view ends at the end of the last, long line
    ChooseType(0);
    Click(form_->Button1);
    QCOMPARE(dialogs_.MessageTexts(), QStringList{u"Ошибка в строке 60 (неизвестная задача)."_qs});
    const QTextCursor caret = form_->Log->textCursor();
    QVERIFY(!caret.hasSelection());
    QCOMPARE(caret.block().text(), bad);
    QCOMPARE(form_->Log->horizontalScrollBar()->value(), 0);
    QVERIFY(form_->Log->viewport()->rect().contains(form_->Log->cursorRect()));
    QCOMPARE(caret.block().blockNumber(), 60);
    QCOMPARE(caret.position(), caret.block().position());
    QCOMPARE(form_->Log->Marks().size(), 1u);
    QCOMPARE(form_->Log->Marks()[0].line, 60);
    QVERIFY(form_->Log->Marks()[0].error);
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

  // A mistaken "Очистить" is taken back by Undo, with the keyboard or the
  // memo's own menu, to the exact text.
  void undoBringsBackWhatAClearEmptied_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("fromMenu");
    for (const char* button : {"Button2", "Button3"}) {
      QTest::newRow((button + QByteArray(" Ctrl+Z")).constData()) << button << false;
      QTest::newRow((button + QByteArray(" menu")).constData()) << button << true;
    }
  }
  void undoBringsBackWhatAClearEmptied() {
    QFETCH(QString, button);
    QFETCH(bool, fromMenu);
    Memo* memo = button == u"Button2" ? form_->Log : form_->fant;
    const QString text =
        Submission(u"17"_qs, u"09:12:05"_qs, u"Петров"_qs, u"Max 10 "_qs + kAllTests) +
        u"\r\n\u00a0 x\r\nlast"_qs;
    Paste(memo, text);
    const QByteArray before = memo->Text1251();
    Click(form_->findChild<QPushButton*>(button));
    QVERIFY(memo->document()->isEmpty());
    if (fromMenu) {
      std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
      auto* undo = menu->findChild<QAction*>(u"edit-undo"_qs);
      QVERIFY(undo && undo->isEnabled());
      undo->trigger();
    } else {
      memo->setFocus();
      QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(memo->Text1251(), before);
  }

  void savesBothFilesByteForByte() {
    FillExample();
    ChooseType(1);
    Click(form_->Button1);
    form_->NameFant->clear();
    Type(form_->NameFant, u"Фантомы 1"_qs);
    ChooseType(0);  // a choice alone does not change the type Generate fixed
    dialogs_.answers = {Path(u"итог.txt"_qs)};
    QVERIFY(ChooseMenu(form_->N1));
    QVERIFY(dialogs_.messages.empty());
    QCOMPARE(ReadBytes(Path(u"итог.txt"_qs)),
             ToCp1251(u"Sidorova_ZQ21,---,---,1,0\r\nПетров_ZQ17,---,---,2,10\r\n"_qs));
    QCOMPARE(ReadBytes(Path(u"pfantoms.cfg"_qs)), ToCp1251(u"Фантомы 1\r\nитог.txt\r\n"_qs));
    QVERIFY(!QFile::exists(Path(u"fantoms.cfg"_qs)));
  }

  void savesBeforeAnyGenerateAndAnEmptyMemo() {
    dialogs_.answers = {Path(u"empty.txt"_qs)};
    QVERIFY(ChooseMenu(form_->N1));
    QCOMPARE(ReadBytes(Path(u"empty.txt"_qs)), QByteArray());
    QCOMPARE(ReadBytes(Path(u"fantoms.cfg"_qs)), QByteArray("ZQ\r\nempty.txt\r\n"));
  }

  void keepsHandTypedTextAsItStands() {
    Type(form_->fant, u"a\u00a0b"_qs);
    QTest::keyClick(form_->fant, Qt::Key_Return);
    Type(form_->fant, u"last"_qs);
    dialogs_.answers = {Path(u"hand.txt"_qs)};
    QVERIFY(ChooseMenu(form_->N1));
    QCOMPARE(ReadBytes(Path(u"hand.txt"_qs)), QByteArray("a\xa0"
                                                         "b\r\nlast"));
  }

  void proposesTheLastChosenNameAndCancelWritesNothing() {
    dialogs_.answers = {std::nullopt, Path(u"one.txt"_qs), std::nullopt};
    QVERIFY(ChooseMenu(form_->N1));
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(ChooseMenu(form_->N1));
    QVERIFY(ChooseMenu(form_->N1));
    QCOMPARE(dialogs_.proposals, QStringList({QString(), QString(), u"one.txt"_qs}));
    QCOMPARE(dialogs_.folders.last(), dir_.path());
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files),
             QStringList({u"fantoms.cfg"_qs, u"one.txt"_qs}));
  }

  // The save dialog starts in the user's documents folder (the home folder
  // where there is none), never in the program's, which an installed program
  // cannot write to; then in the folder last saved to in this run.
  void startsSavingInTheDocumentsThenInTheLastFolder_data() {
    QTest::addColumn<bool>("documents");
    QTest::newRow("a documents folder") << true;
    QTest::newRow("no documents folder") << false;
  }
  void startsSavingInTheDocumentsThenInTheLastFolder() {
    QFETCH(bool, documents);
#ifdef Q_OS_WIN
    if (!documents) QSKIP("the documents folder is the system's own on Windows");
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
      else qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_qs)));
    if (documents) QVERIFY(QDir(home.path()).mkdir(u"Documents"_qs));
    const QString start = documents ? home.filePath(u"Documents"_qs) : home.path();
#endif
    dialogs_.answers = {std::nullopt, Path(u"one.txt"_qs), Path(u"no such folder/two.txt"_qs),
                        std::nullopt};
    for (int i = 0; i < 4; ++i) form_->N1Click();
    QCOMPARE(dialogs_.folders, QStringList({start, start, dir_.path(), dir_.path()}));
    QCOMPARE(dialogs_.proposals, QStringList({QString(), QString(), u"one.txt"_qs, u"two.txt"_qs}));
  }

  // F1 opens the operators' guide that the packages ship, or says where it
  // should be.
  void opensTheGuideOnF1_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << true;
    QTest::newRow("nothing to open it with") << false;
  }
  void opensTheGuideOnF1() {
    QFETCH(bool, opens);
    dialogs_.opens = opens;
    form_->tasks->setFocus();
    QTest::keyClick(form_.get(), Qt::Key_F1);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString guide = FindGuide(folder);
    if (guide.isEmpty()) {
      QVERIFY(dialogs_.opened.empty());
      QCOMPARE(
          dialogs_.MessageTexts(),
          QStringList{texts::GuideMissing(QDir::toNativeSeparators(GuidePlaces(folder).first()))});
      return;
    }
    QCOMPARE(dialogs_.opened, std::vector<QUrl>{QUrl::fromLocalFile(guide)});
    QCOMPARE(dialogs_.MessageTexts(),
             opens ? QStringList()
                   : QStringList{texts::GuideNotOpened(QDir::toNativeSeparators(guide))});
  }

  // Where the packages put the guide, for a program in PREFIX/bin.
  void findsTheGuideWhereThePackagesPutIt_data() {
    QTest::addColumn<QString>("guide");  // under PREFIX; empty for none
    QTest::newRow("beside the program") << u"bin/guide.ru.html"_qs;
#ifndef Q_OS_WIN
    QTest::newRow("in the prefix's documentation") << u"share/doc/wraithen/guide.ru.html"_qs;
#endif
    QTest::newRow("in a build tree") << u"packaging/guide.ru.html"_qs;
    QTest::newRow("nowhere") << QString();
  }
  void findsTheGuideWhereThePackagesPutIt() {
    QFETCH(QString, guide);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(QDir(prefix.path()).mkpath(u"bin"_qs));
    if (!guide.isEmpty()) {
      QVERIFY(QDir(prefix.path()).mkpath(QFileInfo(guide).path()));
      QFile page(prefix.filePath(guide));
      QVERIFY(page.open(QIODevice::WriteOnly));
    }
    const QString found = FindGuide(prefix.filePath(u"bin"_qs));
    if (guide.isEmpty()) QVERIFY2(!found.startsWith(prefix.path()), qPrintable(found));
    else QCOMPARE(found, prefix.filePath(guide));
#ifdef Q_OS_WIN
    const QString home = prefix.filePath(u"bin/guide.ru.html"_qs);
#else
    const QString home = prefix.filePath(u"share/doc/wraithen/guide.ru.html"_qs);
#endif
    QCOMPARE(GuidePlaces(prefix.filePath(u"bin"_qs)).first(), home);
  }

  // The chosen type looks chosen when the list has no focus, as when it has,
  // in every style, under a palette whose inactive highlight is the light
  // grey of Windows' own.
  void showsTheChosenTypeWithoutTheFocus_data() {
    QTest::addColumn<QString>("style");
    for (const QString& key : QStyleFactory::keys()) QTest::newRow(qPrintable(key)) << key;
  }
  void showsTheChosenTypeWithoutTheFocus() {
    QFETCH(QString, style);
    std::unique_ptr<QStyle> chosenStyle(QStyleFactory::create(style));
    QVERIFY(chosenStyle);
    // The window goes before the style it draws in.
    const auto restore = qScopeGuard([&] { form_.reset(); });
    TypeList* list = form_->TOlymp;
    list->setStyle(chosenStyle.get());
    QPalette grey = chosenStyle->standardPalette();
    grey.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xf2, 0xf2, 0xf2));
    grey.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  grey.color(QPalette::Active, QPalette::Text));
    list->setPalette(grey);
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    ChooseType(1);
    // The focus frame stands on the other row, so that the chosen row is
    // drawn alike but for the focus.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                            QItemSelectionModel::NoUpdate);
    QCOMPARE(list->selectedItems(), QList{list->item(1)});
    const QRect row = list->visualItemRect(list->item(1));
    const auto drawnRow = [&] { return list->viewport()->grab(row).toImage(); };
    list->setFocus();
    QVERIFY(list->hasFocus());
    const QImage focused = drawnRow();
    form_->Log->setFocus();
    QVERIFY(!list->hasFocus());
    const QImage unfocused = drawnRow();
    QCOMPARE(unfocused, focused);
    // And it is seen at all: most of it is not the list's background, as
    // most of a row not chosen is.
    list->selectionModel()->setCurrentIndex(list->model()->index(1, 0),
                                            QItemSelectionModel::NoUpdate);
    const QImage whole = list->viewport()->grab().toImage();
    const QColor background = whole.pixelColor(whole.width() - 1, whole.height() - 1);
    const auto backgroundShare = [&](const QImage& image) {
      int same = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) same += image.pixelColor(x, y) == background;
      }
      return double(same) / (image.width() * image.height());
    };
    const QImage other = list->viewport()->grab(list->visualItemRect(list->item(0))).toImage();
    QVERIFY2(backgroundShare(unfocused) < 0.5,
             qPrintable(QString::number(backgroundShare(unfocused))));
    QVERIFY2(backgroundShare(other) > 0.6, qPrintable(QString::number(backgroundShare(other))));
  }

  // A refused name reaches Save as one message, and nothing is written (the
  // names refused, in every letter case, are io's to test); the companion's
  // name follows the type that Generate fixed.
  void refusesANameThatLosesThePhantoms() {
    FillExample();
    ChooseType(1);
    Click(form_->Button1);
    dialogs_.answers = {Path(u"pfantoms.cfg"_qs)};
    QVERIFY(ChooseMenu(form_->N1));
    QCOMPARE(dialogs_.MessageTexts(),
             QStringList{u"Файл фантомов не может называться pfantoms.cfg."_qs});
    QVERIFY(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
  }

  // The real message box shows a file name exactly as chosen, whatever
  // characters it holds: it is text, not markup.
  void showsAFileNameInAMessageAsItStands_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("tags") << u"<b>жирный</b>"_qs;
    QTest::newRow("ampersand") << u"a & b"_qs;
    QTest::newRow("entity") << u"&amp;"_qs;
    QTest::newRow("entity and tag") << u"&lt;<i>x</i>"_qs;
    QTest::newRow("lone >") << u"x > y"_qs;
  }
  void showsAFileNameInAMessageAsItStands() {
    QFETCH(QString, folder);
    const QString target = Path(folder + u"/ph.txt"_qs);
    dialogs_.answers = {target};
    form_->N1Click();
    QCOMPARE(dialogs_.messages.size(), 1u);
    const QString message = dialogs_.messages[0].text;
    // The message the save gave, in the real box.
    QString shown, read;
    test::ShownMessageFrame(form_.get(), message, false, [&](const QMessageBox& box) {
      auto* label = box.findChild<QLabel*>(u"qt_msgbox_label"_qs);
      if (!label) return;
      shown = label->textFormat() == Qt::PlainText ? label->text() : QString();
      read = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    });
    const QString prefix =
        u"Не удалось записать файл "_qs + QDir::toNativeSeparators(target) + u": "_qs;
    QVERIFY2(shown.startsWith(prefix), qPrintable(shown));
    QVERIFY2(read.startsWith(prefix), qPrintable(read));
  }

  // The real save dialog has a title of its own, which the system's dialog
  // shows too (without one it shows none), and keeps it whatever it is
  // asked to do; it proposes the name and replaces a file without asking.
  void saveDialogHasATitleOfItsOwn() {
    // A test can answer Qt's own dialog, not the system's; both get the title.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const auto restore =
        qScopeGuard([] { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); });
    const QString proposed = Path(u"ph.txt"_qs);
    QString title, titleAfterwards, chosen, folder;
    bool saving = false, asksBeforeReplacing = true;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      title = dialog->windowTitle();
      saving = dialog->acceptMode() == QFileDialog::AcceptSave;
      asksBeforeReplacing = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      chosen = dialog->selectedFiles().value(0);
      folder = dialog->directory().absolutePath();
      // Qt's own title would follow the dialog's mode.
      dialog->setFileMode(QFileDialog::Directory);
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      titleAfterwards = dialog->windowTitle();
      dialog->reject();
    });
    poll.start();
    QCOMPARE(QtDialogs().AskSaveFileName(form_.get(), dir_.path(), u"ph.txt"_qs), std::nullopt);
    QCOMPARE(title, QFileDialog::tr("Save As"));
    QCOMPARE(titleAfterwards, title);
    QVERIFY(saving);
    QVERIFY(!asksBeforeReplacing);
    QCOMPARE(chosen, proposed);
    QCOMPARE(folder, QDir(dir_.path()).absolutePath());
  }

  void reportsAFolderThatCannotBeWritten() {
    const QString target = Path(u"no such folder/ph.txt"_qs);
    dialogs_.answers = {target};
    QVERIFY(ChooseMenu(form_->N1));
    QCOMPARE(dialogs_.messages.size(), 1u);
    QVERIFY2(dialogs_.messages[0].text.startsWith(u"Не удалось записать файл "_qs +
                                                  QDir::toNativeSeparators(target) + u": "_qs),
             qPrintable(dialogs_.messages[0].text));
  }

  // The real message box, whatever its text's length, is centred on the
  // screen once shown (it sizes itself only as it is shown).
  void centresEveryMessageBoxOnTheScreen_data() { test::AddMessageTexts(); }
  void centresEveryMessageBoxOnTheScreen() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    test::VerifyCentred(test::ShownMessageFrame(form_.get(), text, false, {}, details),
                        *form_->screen());
  }

  // The real message box wraps its text within the screen, breaking a file
  // name wider than the screen, and keeps no room for an icon.
  void laysOutEveryMessageWithinTheScreen_data() { test::AddMessageTexts(); }
  void laysOutEveryMessageWithinTheScreen() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    QStringList faults = {u"no message box appeared"_qs};
    test::ShownMessageFrame(
        form_.get(), text, false,
        [&](const QMessageBox& box) { faults = test::MessageLayoutFaults(box); }, details);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_qs)));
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
    QCOMPARE(dialogs_.MessageTexts(), QStringList{u"Ошибка в строке 0 (переход через 00:00)."_qs});
    QVERIFY(form_->fant->document()->isEmpty());
    QCOMPARE(form_->Log->textCursor().position(), 0);
    QVERIFY(!form_->Log->Marks().empty());
    QCOMPARE(form_->Log->Marks()[0].line, 0);
  }

  void exitClosesTheWindow() {
    QVERIFY(form_->isVisible());
    QVERIFY(ChooseMenu(form_->Exit1));
    QVERIFY(!form_->isVisible());
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::Unit1Test)
#include "unit1_test.moc"
