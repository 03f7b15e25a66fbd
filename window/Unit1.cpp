#include "window/Unit1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>

#include "io/byte_view.h"
#include "io/cp1251.h"
#include "io/phantom_files.h"

namespace wraithen {
namespace {

constexpr QPoint kWindowPosition(230, 60);
constexpr QSize kWindowSize(833, 695);
// The controls' bounding box with the same margin on the right and below as
// on the left, so that scroll bars appear only when it does not fit.
constexpr QSize kClientSize(809, 613);

QFont WindowFont() {
  const QString family = QStringLiteral("MS Sans Serif");
  if (QFontDatabase::families().contains(family)) return QFont(family, 8);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  return font;
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect geometry) {
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(geometry);
  return widget;
}

// A group box 17 pixels high that serves as the title strip of the control
// below it, and lends that control its caption as the accessible name.
QGroupBox* Caption(QWidget* client, const char* name, QRect geometry, const QString& title,
                   QWidget* captioned) {
  auto* box = Place(new QGroupBox(title, client), name, geometry);
  box->setFocusPolicy(Qt::NoFocus);
  captioned->setAccessibleName(title);
  return box;
}

}  // namespace

QString ApplicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
  return name.left(1) + name.mid(1).toLower();
}

TForm1::TForm1(Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtDialogs>()),
      dialogs_(dialogs ? dialogs : ownDialogs_.get()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Wraithen"));
  setFont(WindowFont());

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* client = new QWidget;
  client->setMinimumSize(kClientSize);
  scroll->setWidget(client);
  setCentralWidget(scroll);

  Log = Place(new Memo(client), "Log", {8, 32, 385, 409});
  GroupBox1 = Caption(client, "GroupBox1", {8, 16, 385, 17}, u"Протокол"_qs, Log);

  TOlymp = Place(new QListWidget(client), "TOlymp", {8, 472, 145, 33});
  TOlymp->setSelectionMode(QAbstractItemView::SingleSelection);
  TOlymp->setUniformItemSizes(true);
  for (const QString& item : {u"Командные соревнования"_qs, u"Личные соревнования"_qs}) {
    auto* entry = new QListWidgetItem(item, TOlymp);
    entry->setSizeHint(QSize(0, 13));
  }
  GroupBox2 = Caption(client, "GroupBox2", {8, 456, 145, 17}, u"Тип соревнования"_qs, TOlymp);

  tasks = Place(new Memo(client), "tasks", {176, 472, 225, 137});
  GroupBox3 = Caption(client, "GroupBox3", {176, 456, 225, 17}, u"Список задач"_qs, tasks);

  fant = Place(new Memo(client), "fant", {416, 32, 385, 409});
  GroupBox4 = Caption(client, "GroupBox4", {416, 16, 385, 17}, u"Фантомы"_qs, fant);

  Time = Place(new QLineEdit(u"09:00"_qs, client), "Time", {8, 536, 161, 21});
  GroupBox5 =
      Caption(client, "GroupBox5", {8, 520, 161, 17}, u"Время начала соревнования"_qs, Time);

  Button1 =
      Place(new QPushButton(u"Сгенерировать фантомы"_qs, client), "Button1", {416, 464, 153, 25});

  NameFant = Place(new QLineEdit(u"ZQ"_qs, client), "NameFant", {8, 584, 161, 21});
  GroupBox6 = Caption(client, "GroupBox6", {8, 568, 161, 17}, u"Название фантомов"_qs, NameFant);

  Button2 = Place(new QPushButton(u"Очистить"_qs, client), "Button2", {312, 440, 81, 17});
  Button3 = Place(new QPushButton(u"Очистить"_qs, client), "Button3", {728, 440, 73, 17});

  // The group boxes take no focus, so Tab walks the other controls in this order.
  QWidget* const tabOrder[] = {Log, TOlymp, tasks, fant, Time, Button1, NameFant, Button2, Button3};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  File1 = menuBar()->addMenu(u"&Файл"_qs);
  File1->setObjectName(QStringLiteral("File1"));
  N1 = File1->addAction(u"&Сохранить"_qs);
  N1->setObjectName(QStringLiteral("N1"));
  Exit1 = File1->addAction(u"В&ыход"_qs);
  Exit1->setObjectName(QStringLiteral("Exit1"));

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(N1, &QAction::triggered, this, &TForm1::N1Click);
  connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);

  move(kWindowPosition);
  resize(kWindowSize);
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The outer size counts the frame, which the window system reports only
  // once the window is shown.
  if (placed_) return;
  placed_ = true;
  const QSize frame = frameGeometry().size() - geometry().size();
  if (!frame.isEmpty()) resize(kWindowSize - frame);
}

void TForm1::Button1Click() {
  CompetitionType_ = ctNone;
  if (TOlymp->item(0)->isSelected()) CompetitionType_ = ctTeam;
  else if (TOlymp->item(1)->isSelected()) CompetitionType_ = ctIndividual;
  if (CompetitionType_ == ctNone) {
    ShowMessage(u"Выберите тип соревнования!"_qs);
    return;
  }

  const GenerationResult result = GenerateFromMemos();
  if (result.message) {
    ShowMessage(FromCp1251(*result.message));
    if (result.failedLine) Log->SelectLine(static_cast<int>(*result.failedLine));
    return;
  }
  fant->AppendLines(result.text);
}

// The memos' Windows-1251 copies live only while the logic reads them, not
// while the phantom lines are appended.
GenerationResult TForm1::GenerateFromMemos() {
  const MemoLines taskLines = tasks->Lines();
  const MemoLines protocol = Log->Lines();
  const QByteArray start = ToCp1251(Time->text());
  return RebuildAndGenerate(TaskList_, taskLines.lines, protocol.lines, AsStringView(start),
                            CompetitionType_);
}

void TForm1::Button2Click() { Log->clear(); }

void TForm1::Button3Click() { fant->clear(); }

void TForm1::N1Click() { SavePhantoms(); }

void TForm1::Exit1Click() { close(); }

void TForm1::SavePhantoms() {
  const std::optional<QString> name = dialogs_->AskSaveFileName(this, lastSaveName_);
  if (!name) return;
  lastSaveName_ = *name;
  if (const auto failure = WritePhantomFiles(*name, fant->Text1251(), ToCp1251(NameFant->text()),
                                             CompetitionType_)) {
    ShowMessage(*failure);
  }
}

void TForm1::ShowMessage(const QString& text) {
  dialogs_->ShowMessage(this, ApplicationTitle(QCoreApplication::applicationFilePath()), text);
}

}  // namespace wraithen
