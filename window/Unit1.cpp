#include "window/Unit1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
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
#include <QShortcut>
#include <QStandardPaths>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "generation/explanations.h"
#include "generation/phrases.h"
#include "generation/text_helpers.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "io/output_buffer.h"
#include "io/phantom_files.h"
#include "window/findings_texts.h"
#include "window/frame.h"
#include "window/icon.h"
#include "window/push_button.h"
#include "window/results_menu.h"
#include "window/shown_findings.h"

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

QStringList GuidePlaces(const QString& programFolder) {
  const QDir folder(programFolder);
  const QString guide = u"guide.ru.html"_qs;
  QStringList places = {folder.filePath(guide)};
#ifndef Q_OS_WIN
  places.prepend(QDir::cleanPath(folder.filePath(u"../share/doc/wraithen/"_qs + guide)));
  places << u"/usr/share/doc/wraithen/"_qs + guide;
#endif
  places << QDir::cleanPath(folder.filePath(u"../packaging/"_qs + guide));
  places.removeDuplicates();
  return places;
}

QString FindGuide(const QString& programFolder) {
  for (const QString& place : GuidePlaces(programFolder)) {
    if (QFileInfo(place).isFile()) return place;
  }
  return {};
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
  CreateResultsMenu();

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

  Time = Place(new QLineEdit(QString::fromLatin1(DefaultStartTime), client), u"Time"_qs,
               {8, 536, 161, 21});
  GroupBox5 =
      Caption(client, u"GroupBox5"_qs, {8, 520, 161, 17}, u"Время начала соревнования"_qs, Time);

  Button1 = Place(new PushButton(u"Сгенерировать фантомы"_qs, client), u"Button1"_qs,
                  {416, 464, 153, 25});

  NameFant = Place(new QLineEdit(QString::fromLatin1(DefaultPhantomsName), client), u"NameFant"_qs,
                   {8, 584, 161, 21});
  GroupBox6 =
      Caption(client, u"GroupBox6"_qs, {8, 568, 161, 17}, u"Название фантомов"_qs, NameFant);

  Button2 = Place(new PushButton(u"Очистить"_qs, client), u"Button2"_qs, {312, 440, 81, 17});
  Button3 = Place(new PushButton(u"Очистить"_qs, client), u"Button3"_qs, {728, 440, 73, 17});

  // The free area below the Generate button, inside the client size, so that
  // no scroll bar comes with it.
  Findings = Place(new FindingsPanel(client), u"Findings"_qs, {416, 496, 385, 113});
  Findings->List()->setAccessibleName(texts::FindingsListName());
  Findings->Track(Log, fant);
}

// The group boxes take no focus, so Tab walks the other controls in this order.
void TForm1::SetTabOrder() {
  QWidget* const order[] = {Log,     TOlymp,   tasks,   fant,    Time,
                            Button1, NameFant, Button2, Button3, Findings->List()};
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
  // F8 and Shift+F8 go through the findings, as in editors.
  connect(new QShortcut(Qt::Key_F8, this), &QShortcut::activated, this,
          [this] { Findings->Step(1); });
  connect(new QShortcut(Qt::SHIFT | Qt::Key_F8, this), &QShortcut::activated, this,
          [this] { Findings->Step(-1); });
  connect(Findings, &FindingsPanel::chosen, this, &TForm1::GoTo);
  connect(Findings, &FindingsPanel::wholeListWanted, this, &TForm1::SaveWholeList);
  connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, &TForm1::OpenGuide);
  connect(Time, &QLineEdit::textChanged, this, &TForm1::ShowStartTimeReading);
}

void TForm1::GoTo(const FindingsPanel::Entry& entry) {
  using Target = FindingsPanel::Target;
  const int column = std::max(entry.column, 1);
  switch (entry.target) {
    case Target::kProtocol:
    case Target::kPhantoms: {
      Memo* memo = entry.target == Target::kProtocol ? Log : fant;
      if (entry.anchor) memo->ShowLine(*entry.anchor, column);
      else memo->setFocus(Qt::OtherFocusReason);
      break;
    }
    case Target::kTasks:
      if (entry.line) tasks->ShowLine(*entry.line, column);
      else tasks->setFocus(Qt::OtherFocusReason);
      break;
    case Target::kStartTime:
      Time->setFocus(Qt::OtherFocusReason);
      Time->selectAll();
      break;
    case Target::kPhantomsName:
      NameFant->setFocus(Qt::OtherFocusReason);
      NameFant->selectAll();
      break;
    case Target::kNone:
      break;
  }
}

void TForm1::CreateResultsMenu() { Results = new ResultsMenu(*this, *dialogs_); }

void TForm1::ShowPhantomFindings(const QString& status, const std::vector<Finding>& findings) {
  ShownFindings shown;
  for (const Finding& finding : findings) shown.Add(finding);
  Findings->Show(status, shown, FindingsPanel::Checked::kPhantoms);
  // The whole list is these findings now, not a run's to be read again.
  lastRun_.reset();
  phantomFindings_ = shown.More() > 0 ? findings : std::vector<Finding>();
  phantomFindingsShown_ = true;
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

namespace {

// The busy cursor over the window while Generate or a save works, until
// Done (before a message is shown) or the end of the scope.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { Done(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void Done() {
    if (busy_) QApplication::restoreOverrideCursor();
    busy_ = false;
  }

 private:
  bool busy_ = true;
};

}  // namespace

void TForm1::Button1Click() {
  CompetitionType_ = ctNone;
  if (TOlymp->item(0)->isSelected()) CompetitionType_ = ctTeam;
  else if (TOlymp->item(1)->isSelected()) CompetitionType_ = ctIndividual;
  if (CompetitionType_ == ctNone) {
    ShowMessage(u"Выберите тип соревнования!"_qs);
    // Where the choice is made.
    TOlymp->setFocus(Qt::OtherFocusReason);
    return;
  }

  BusyCursor busy;
  RunInput input = ReadInput();
  // The phantom text's buffer is fresh memory each time: in huge pages its
  // faults are fewer (about 2 ms against 1 ms on 100,000 lines here). It is
  // kept until the text is appended.
  OutputBuffer buffer(MaxPhantomTextSize(static_cast<std::size_t>(input.protocol.size())));
  ShownFindings found;
  const GenerationReport report = RunGeneration(buffer.Span(), input.View(), TaskList_, found);
  if (found.More() > 0) lastRun_ = std::move(input);
  else lastRun_.reset();
  phantomFindingsShown_ = false;
  phantomFindings_.clear();
  if (const auto& failure = report.result.failure()) {
    QStringList details;
    for (const std::string& sentence : FailureExplanation(found.ExplainingErrors(), report))
      details << FromCp1251(sentence);
    Findings->Show(texts::PhantomsNotAdded(), found, FindingsPanel::Checked::kProtocol);
    busy.Done();
    ShowMessage(FromCp1251(failure->message), details.join(u'\n'));
    if (failure->line) Log->ShowLine(static_cast<int>(*failure->line));
    return;
  }
  // A second Generate of the same protocol doubles the phantoms: said, not
  // refused, since it may be meant.
  const std::string_view text = report.result.text();
  if (!text.empty() && AsStringView(fant->Text1251()).ends_with(text)) {
    Finding repeat(FindingKind::kAddedAgain);
    repeat.message = ToCp1251(texts::AddedAgain()).toStdString();
    found.AddOwn(std::move(repeat));
  }
  fant->AppendLines(text);
  Findings->Show(texts::PhantomsAdded(static_cast<qsizetype>(report.phantomLines)), found,
                 FindingsPanel::Checked::kProtocol);
}

// The memos' Windows-1251 copies live while the logic reads them, not while
// the phantom lines are appended, unless they are kept for the whole list.
TForm1::RunInput TForm1::ReadInput() const {
  RunInput input;
  input.tasks = tasks->Text1251();
  input.protocol = Log->Text1251(input.replaced);
  input.start = ToCp1251(Time->text());
  input.type = CompetitionType_;
  return input;
}

GenerationInput TForm1::RunInput::View() const {
  return {AsStringView(tasks), AsStringView(protocol), AsStringView(start), type, replaced};
}

void TForm1::SaveWholeList() {
  if (!lastRun_ && phantomFindings_.empty()) return;
  const std::optional<QString> name =
      dialogs_->AskSaveFileName(this, SaveFolder(), texts::WholeListFileName());
  if (!name) return;
  BusyCursor busy;
  // The same input read again gives the same findings, all of them this time.
  FindingsText text;
  if (!lastRun_) {
    for (const Finding& finding : phantomFindings_) text.Add(finding);
  } else {
    OutputBuffer buffer(MaxPhantomTextSize(static_cast<std::size_t>(lastRun_->protocol.size())));
    TaskList taskList;
    static_cast<void>(RunGeneration(buffer.Span(), lastRun_->View(), taskList, text));
  }
  for (const QString& line : Findings->TextsAfterRun()) text.AddLine(line);
  const std::optional<QString> failure = WriteTextFile(*name, text.Bytes());
  busy.Done();
  if (failure) {
    ShowMessage(*failure);
    return;
  }
  SavedInto(*name);
  Findings->ShowStatus(texts::WholeListSaved(QDir::toNativeSeparators(*name)));
}

void TForm1::OpenGuide() {
  const QString guide = FindGuide(QCoreApplication::applicationDirPath());
  if (guide.isEmpty()) {
    ShowMessage(texts::GuideMissing(
        QDir::toNativeSeparators(GuidePlaces(QCoreApplication::applicationDirPath()).value(0))));
    return;
  }
  if (!dialogs_->OpenUrl(QUrl::fromLocalFile(guide)))
    ShowMessage(texts::GuideNotOpened(QDir::toNativeSeparators(guide)));
}

void TForm1::ShowStartTimeReading() {
  const QByteArray start = ToCp1251(Time->text());
  if (IsClockTimeForm(AsStringView(start))) {
    Time->setToolTip(QString());
    Time->setAccessibleDescription(QString());
    Time->setPalette(QPalette());
    return;
  }
  const QString reading =
      texts::StartTimeReadAs(QString::fromLatin1(ClockText(ReadClockTime(AsStringView(start)))));
  Time->setToolTip(reading);
  Time->setAccessibleDescription(reading);
  // Tinted as the protocol's lines with a warning are.
  QPalette tinted = Time->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    tinted.setColor(group, QPalette::Base, QColor(0xfb, 0xee, 0xb8));
  Time->setPalette(tinted);
}

// A mistaken click is taken back with Undo: the protocol may be hard to copy
// out again, and the phantoms may not be saved yet.
void TForm1::Button2Click() { Log->ClearUndoably(); }

void TForm1::Button3Click() { fant->ClearUndoably(); }

void TForm1::N1Click() { SavePhantoms(); }

void TForm1::Exit1Click() { close(); }

namespace {

// What Save says besides the files it wrote: characters the files cannot
// hold become "?" in them, said where.
std::vector<FindingsPanel::Entry> SaveFindings(const QString& phantoms, const QString& phantomsName,
                                               CompetitionType type) {
  std::vector<FindingsPanel::Entry> entries;
  if (!FitsCp1251(phantoms)) {
    const QStringList lines = phantoms.split(QChar::LineFeed);
    for (qsizetype i = 0; i < lines.size() && entries.empty(); ++i) {
      int column = 1;
      for (qsizetype c = 0; c < lines[i].size(); ++c, ++column) {
        const bool pair = lines[i][c].isHighSurrogate() && c + 1 < lines[i].size() &&
                          lines[i][c + 1].isLowSurrogate();
        if (FitsCp1251(QStringView(lines[i]).mid(c, pair ? 2 : 1)) || lines[i][c] == u'\r') {
          if (pair) ++c;
          continue;
        }
        FindingsPanel::Entry entry;
        entry.target = FindingsPanel::Target::kPhantoms;
        entry.line = static_cast<int>(i);
        entry.column = column;
        entry.text = texts::PhantomsLoseCharacters(i, column);
        entries.push_back(std::move(entry));
        break;
      }
    }
  }
  if (!FitsCp1251(phantomsName)) {
    FindingsPanel::Entry entry;
    entry.target = FindingsPanel::Target::kPhantomsName;
    entry.text = texts::NameLosesCharacters(CompanionFileName(type));
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

void TForm1::SavedInto(const QString& path) { lastSaveFolder_ = QFileInfo(path).absolutePath(); }

QString TForm1::SaveFolder() const {
  if (!lastSaveFolder_.isEmpty()) return lastSaveFolder_;
  // Never the program's folder, which an installed program cannot write to.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TForm1::SavePhantoms() {
  const std::optional<QString> name =
      dialogs_->AskSaveFileName(this, SaveFolder(), QFileInfo(lastSaveName_).fileName());
  if (!name) return;
  lastSaveName_ = *name;
  const QString phantoms = fant->toPlainText();
  const QString phantomsName = NameFant->text();
  if (const auto failure =
          WritePhantomFiles(*name, fant->Text1251(), ToCp1251(phantomsName), CompetitionType_)) {
    Findings->ShowSaved(texts::NotSaved(), {});
    ShowMessage(*failure);
    return;
  }
  SavedInto(*name);
  const QString companion =
      QDir(QFileInfo(*name).absolutePath()).filePath(CompanionFileName(CompetitionType_));
  Findings->ShowSaved(
      texts::Saved(QDir::toNativeSeparators(*name), QDir::toNativeSeparators(companion)),
      SaveFindings(phantoms, phantomsName, CompetitionType_));
}

void TForm1::ShowMessage(const QString& text, const QString& details) {
  dialogs_->ShowMessage(this, ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                        details);
}

}  // namespace wraithen
