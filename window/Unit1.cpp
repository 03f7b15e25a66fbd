#include "window/Unit1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QWindow>

#include <cmath>

#include "io/byte_view.h"
#include "io/cp1251.h"
#include "io/phantom_files.h"
#include "window/frame.h"
#include "window/icon.h"
#include "window/push_button.h"

namespace wraithen {
namespace {

constexpr QPoint kWindowPosition(230, 60);
constexpr QSize kWindowSize(833, 695);
// The controls' bounding box with the same margin on the right and below as
// on the left, so that scroll bars appear only when it does not fit.
constexpr QSize kClientSize(809, 613);
// The window's text is 11 pixels high, whatever the screen's resolution: the
// controls' sizes are pixels too.
constexpr int kFontPixelSize = 11;

// The outer place and size above, kept within the usable area of the screen
// they fall on (a small screen, a large scale factor, a task bar).
QRect OuterGeometry() {
  const QRect wanted(kWindowPosition, kWindowSize);
  const QScreen* screen = QGuiApplication::screenAt(kWindowPosition);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return wanted;
  QRect available = screen->availableGeometry();
  // At a fractional scale factor the usable area is rounded to whole pixels,
  // up as often as down, and a window's place and size are scaled apart: a
  // pixel kept free on the far sides keeps the frame on the screen.
  const qreal scale = screen->devicePixelRatio();
  if (scale != std::floor(scale)) available.adjust(0, 0, -1, -1);
  return PlaceWithin(wanted, available);
}

template <typename Widget>
Widget* Place(Widget* widget, const QString& name, QRect geometry) {
  widget->setObjectName(name);
  widget->setGeometry(geometry);
  return widget;
}

// A group box that draws its title alone: 17 pixels high, its frame would
// show only as a stub at the strip's right end.
class CaptionBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
  }
};

// A group box 17 pixels high that serves as the title strip of the control
// below it, and lends that control its caption as the accessible name.
QGroupBox* Caption(QWidget* client, const QString& name, QRect geometry, const QString& title,
                   QWidget* captioned) {
  auto* box = Place(new CaptionBox(title, client), name, geometry);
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

std::optional<QSize> ClientSizeWithin(QSize outer, QMargins frame) {
  // A frame may have height and no width (a title bar alone): only a frame
  // of nothing at all is no frame.
  if (frame.isNull() || !IsPlausibleFrame(frame, outer)) return std::nullopt;
  return outer.shrunkBy(frame);
}

const QStringList& WindowFontFamilies() {
  // The controls were laid out for the first; the others have near enough
  // the same widths, so every text fits where it stands.
  static const QStringList families = {u"MS Sans Serif"_qs, u"Liberation Sans"_qs, u"Arial"_qs};
  return families;
}

QFont WindowFont() {
  const QStringList installed = QFontDatabase::families();
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  for (const QString& family : WindowFontFamilies()) {
    if (installed.contains(family)) {
      font = QFont(family);
      break;
    }
  }
  font.setPixelSize(kFontPixelSize);
  return font;
}

TForm1::TForm1(Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtDialogs>()),
      dialogs_(dialogs ? dialogs : ownDialogs_.get()) {
  setObjectName(u"Form1"_qs);
  setWindowTitle(u"Wraithen"_qs);
  setWindowIcon(WindowIcon());
  setFont(WindowFont());

  QWidget* client = CreateClientArea();
  CreateControls(client);
  SetTabOrder();
  CreateMenu();
  ConnectHandlers();

  const QRect outer = OuterGeometry();
  move(outer.topLeft());
  resize(outer.size());
}

TForm1::~TForm1() = default;

// The controls keep their places when the window is resized; a scroll area
// around them shows scroll bars when the window is smaller than they need.
QWidget* TForm1::CreateClientArea() {
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Only the controls take the keyboard, not the area around them.
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* client = new QWidget;
  client->setMinimumSize(kClientSize);
  scroll->setWidget(client);
  setCentralWidget(scroll);
  return client;
}

void TForm1::CreateControls(QWidget* client) {
  Log = Place(new Memo(client), u"Log"_qs, {8, 32, 385, 409});
  GroupBox1 = Caption(client, u"GroupBox1"_qs, {8, 16, 385, 17}, u"Протокол"_qs, Log);

  TOlymp = Place(new TypeList(client), u"TOlymp"_qs, {8, 472, 145, 33});
  TOlymp->setUniformItemSizes(true);
  for (const QString& item : {u"Командные соревнования"_qs, u"Личные соревнования"_qs}) {
    auto* entry = new QListWidgetItem(item, TOlymp);
    entry->setSizeHint(QSize(0, 13));
  }
  GroupBox2 = Caption(client, u"GroupBox2"_qs, {8, 456, 145, 17}, u"Тип соревнования"_qs, TOlymp);

  tasks = Place(new Memo(client), u"tasks"_qs, {176, 472, 225, 137});
  GroupBox3 = Caption(client, u"GroupBox3"_qs, {176, 456, 225, 17}, u"Список задач"_qs, tasks);

  fant = Place(new Memo(client), u"fant"_qs, {416, 32, 385, 409});
  GroupBox4 = Caption(client, u"GroupBox4"_qs, {416, 16, 385, 17}, u"Фантомы"_qs, fant);

  Time = Place(new QLineEdit(u"09:00"_qs, client), u"Time"_qs, {8, 536, 161, 21});
  GroupBox5 =
      Caption(client, u"GroupBox5"_qs, {8, 520, 161, 17}, u"Время начала соревнования"_qs, Time);

  Button1 = Place(new PushButton(u"Сгенерировать фантомы"_qs, client), u"Button1"_qs,
                  {416, 464, 153, 25});

  NameFant = Place(new QLineEdit(u"ZQ"_qs, client), u"NameFant"_qs, {8, 584, 161, 21});
  GroupBox6 =
      Caption(client, u"GroupBox6"_qs, {8, 568, 161, 17}, u"Название фантомов"_qs, NameFant);

  Button2 = Place(new PushButton(u"Очистить"_qs, client), u"Button2"_qs, {312, 440, 81, 17});
  Button3 = Place(new PushButton(u"Очистить"_qs, client), u"Button3"_qs, {728, 440, 73, 17});
}

// The group boxes take no focus, so Tab walks the other controls in this order.
void TForm1::SetTabOrder() {
  QWidget* const order[] = {Log, TOlymp, tasks, fant, Time, Button1, NameFant, Button2, Button3};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::CreateMenu() {
  menuBar()->setObjectName(u"MainMenu1"_qs);
  File1 = menuBar()->addMenu(u"&Файл"_qs);
  File1->setObjectName(u"File1"_qs);
  N1 = File1->addAction(u"&Сохранить"_qs);
  N1->setObjectName(u"N1"_qs);
  Exit1 = File1->addAction(u"В&ыход"_qs);
  Exit1->setObjectName(u"Exit1"_qs);
}

void TForm1::ConnectHandlers() {
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(N1, &QAction::triggered, this, &TForm1::N1Click);
  connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
}

// The outer size counts the frame, which is known only once the window system
// has framed the window: at once on some systems, after the window manager has
// reparented the shown window on others. The size is put right the first time
// a frame is seen; without a frame the window's own size is the outer size.
bool TForm1::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::Show || MayBringFrame(event->type())) FitFrame();
  return handled;
}

void TForm1::FitFrame() {
  if (frameFitted_ || !isVisible() || !windowHandle()) return;
  // QWidget's own frame geometry is brought up to date only at the next move
  // or resize; the window system's answer is current.
  const std::optional<QSize> size =
      ClientSizeWithin(OuterGeometry().size(), windowHandle()->frameMargins());
  if (!size) return;
  frameFitted_ = true;
  resize(*size);
}

void TForm1::Button1Click() {
  CompetitionType_ = ctNone;
  if (TOlymp->item(0)->isSelected()) CompetitionType_ = ctTeam;
  else if (TOlymp->item(1)->isSelected()) CompetitionType_ = ctIndividual;
  if (CompetitionType_ == ctNone) {
    ShowMessage(u"Выберите тип соревнования!"_qs);
    return;
  }

  std::unique_ptr<char[]> buffer;
  const GenerationResult result = GenerateFromMemos(buffer);
  if (const auto& failure = result.failure()) {
    ShowMessage(FromCp1251(failure->message));
    if (failure->line) Log->SelectLine(static_cast<int>(*failure->line));
    return;
  }
  fant->AppendLines(result.text());
}

// The memos' Windows-1251 copies live only while the logic reads them, not
// while the phantom lines are appended. The phantom text is written into
// `buffer`, which the caller keeps until it has appended it.
GenerationResult TForm1::GenerateFromMemos(std::unique_ptr<char[]>& buffer) {
  const MemoLines taskLines = tasks->Lines();
  const QByteArray protocol = Log->Text1251();
  const QByteArray start = ToCp1251(Time->text());
  if (auto refusal = RebuildTaskList(TaskList_, taskLines.lines)) {
    return GenerationResult(GenerationFailure{std::move(*refusal), std::nullopt});
  }
  const std::size_t size = MaxPhantomTextSize(static_cast<std::size_t>(protocol.size()));
  buffer = std::make_unique_for_overwrite<char[]>(size);
  return GeneratePhantoms({buffer.get(), size}, AsStringView(protocol), AsStringView(start),
                          CompetitionType_, TaskList_);
}

// A mistaken click is taken back with Undo: the protocol may be hard to copy
// out again, and the phantoms may not be saved yet.
void TForm1::Button2Click() { Log->ClearUndoably(); }

void TForm1::Button3Click() { fant->ClearUndoably(); }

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
