/*
 * Builds the main form's Results menu and keeps a standings table of the phantoms memo in a window
 * of its own. Each edit of the table's inputs raises a change counter. While the window is
 * visible, a single-shot timer waits for typing to pause and then hands a background read to
 * TableReader. Its read signal stores the table together with the counter value the read was asked
 * at. Saving and exporting instead go through CurrentTable, which reads at once whenever the
 * stored table is older than the counter, and then write the file and list its findings in the
 * form's panel.
 */
#include "window/results_menu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "generation/text_helpers.h"
#include "io/byte_view.h"
#include "io/contest_time.h"
#include "io/cp1251.h"
#include "io/phantom_files.h"
#include "window/Unit1.h"
#include "window/dialogs.h"
#include "window/export_files.h"
#include "window/results_texts.h"
#include "window/standings_window.h"

namespace wraithen {
namespace {

// SaveTable casts the dialog's filter index straight to TableFileType, so this order is the order
// of that enum's values.
const QStringList& TableTypes() {
  static const QStringList types = {texts::HtmlType(), texts::JsonType(), texts::CsvType()};
  return types;
}

// kHtml breaks out to the final return, so HTML is also what any value the switch does not name
// gets.
QString TableExtension(TableFileType type) {
  switch (type) {
    case TableFileType::kSrkJson:
      return u"json"_qs;
    case TableFileType::kCsv:
      return u"csv"_qs;
    case TableFileType::kHtml:
      break;
  }
  return u"html"_qs;
}

// The type a name's own extension asks for, when it names one of the table's.
std::optional<TableFileType> TypeOfExtension(const QString& name) {
  // suffix() is the text after the last dot, lowered so that "Table.HTM" counts as HTML. A name
  // without a dot gives an empty suffix and no type.
  const QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix == u"html"_qs || suffix == u"htm"_qs) return TableFileType::kHtml;
  if (suffix == u"json"_qs) return TableFileType::kSrkJson;
  if (suffix == u"csv"_qs) return TableFileType::kCsv;
  return std::nullopt;
}

// Every format other than the event feed gets the Gym filter and the ".dat" extension below.
QString ExportType(ExportFormat format) {
  return format == ExportFormat::kEventFeed ? texts::EventFeedType() : texts::GymType();
}

QString ExportExtension(ExportFormat format) {
  return format == ExportFormat::kEventFeed ? u"ndjson"_qs : u"dat"_qs;
}

}  // namespace

// Parenting to the form ties the menu object's lifetime to the main window's.
ResultsMenu::ResultsMenu(TForm1& form, Dialogs& dialogs)
    : QObject(&form), form_(form), dialogs_(dialogs) {
  menu_ = form.menuBar()->addMenu(texts::ResultsMenu());
  menu_->setObjectName(u"ResultsMenu"_qs);
  table_ = menu_->addAction(texts::TableItem());
  table_->setObjectName(u"TableItem"_qs);
  table_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  saveTable_ = menu_->addAction(texts::SaveTableItem());
  saveTable_->setObjectName(u"SaveTableItem"_qs);
  export_ = menu_->addAction(texts::ExportItem());
  export_->setObjectName(u"ExportItem"_qs);
  connect(table_, &QAction::triggered, this, &ResultsMenu::OpenTable);
  connect(saveTable_, &QAction::triggered, this, &ResultsMenu::SaveTable);
  connect(export_, &QAction::triggered, this, &ResultsMenu::ExportTable);

  // Each Changed call restarts this single-shot timer, so a burst of keystrokes closer together
  // than 300 ms leads to a single read.
  refresh_.setSingleShot(true);
  refresh_.setInterval(kRefreshDelayMs);
  connect(&refresh_, &QTimer::timeout, this, &ResultsMenu::RefreshNow);
  // Background reads come back through Read, which stores the table and marks which count it
  // reflects.
  connect(&reader_, &TableReader::read, this, &ResultsMenu::Read);
  // Every input of the table: the phantoms, the task names, the type (chosen
  // in the list, or fixed by Generate, which may fail and change nothing else).
  connect(form.fant, &QPlainTextEdit::textChanged, this, &ResultsMenu::Changed);
  connect(form.tasks, &QPlainTextEdit::textChanged, this, &ResultsMenu::Changed);
  connect(form.TOlymp, &QListWidget::itemSelectionChanged, this, &ResultsMenu::Changed);
  // Generate can fix the form's competition type, so a click counts as a change even when it fails
  // and nothing else moves.
  connect(form.Button1, &QPushButton::clicked, this, &ResultsMenu::Changed);
  // Only the open window's title follows the name; a window opened later takes the name in
  // RefreshNow.
  connect(form.NameFant, &QLineEdit::textChanged, this, [this](const QString& name) {
    if (window_) window_->setWindowTitle(name.isEmpty() ? texts::UntitledTable() : name);
  });
}

ResultsMenu::~ResultsMenu() = default;

// Generate's type wins over the list. With no Generate type, a selected first item gives team and
// a selected second item gives individual; nothing selected gives ctNone.
CompetitionType ResultsMenu::TableType() const {
  if (form_.competitionType() != ctNone) return form_.competitionType();
  if (form_.TOlymp->item(0)->isSelected()) return ctTeam;
  if (form_.TOlymp->item(1)->isSelected()) return ctIndividual;
  return ctNone;
}

// The counter rises on every change. The timer starts only while the window is visible, so a
// hidden window reads nothing until OpenTable or CurrentTable asks.
void ResultsMenu::Changed() {
  ++changes_;
  if (window_ && window_->isVisible()) refresh_.start();
}

// With no window there is no check box to read, so the best result per task is counted.
IndividualCount ResultsMenu::Count() const {
  return window_ && window_->CountLast()->isChecked() ? IndividualCount::kLast
                                                      : IndividualCount::kBest;
}

// RebuildTaskList's result is dropped; only whether the list ends up holding a task decides
// between a list and nullptr.
std::shared_ptr<const TaskList> ResultsMenu::ColumnTasks() const {
  // The columns are named as Generate names the tasks; without a task the
  // phantoms' numbers alone head them.
  const MemoLines lines = form_.tasks->Lines();
  auto tasks = std::make_shared<TaskList>();
  static_cast<void>(RebuildTaskList(*tasks, lines.lines));
  if (tasks->TaskCount == 0) return nullptr;
  return tasks;
}

std::shared_ptr<const StandingsTable> ResultsMenu::CurrentTable() {
  const CompetitionType type = TableType();
  if (type == ctNone) return nullptr;
  // changes_ starts at 1 and changesRead_ at 0, so a table counts as current only after a read has
  // recorded the present count.
  if (current_ && changesRead_ == changes_) return current_;
  // Asked for a file: read at once, which the operator waits for.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::shared_ptr<const TaskList> tasks = ColumnTasks();
  current_ = ReadStandingsTable(form_.fant->Text1251(), type, tasks.get(), Count());
  QApplication::restoreOverrideCursor();
  changesRead_ = changes_;
  // A background read still under way was asked at a count no newer than this one, so it is
  // dropped rather than left to overwrite this table.
  reader_.Cancel();
  if (window_ && window_->isVisible()) window_->ShowTable(current_);
  return current_;
}

// Stopping the timer first keeps a pending timeout from starting a second read of the same state.
void ResultsMenu::RefreshNow() {
  refresh_.stop();
  if (!window_ || !window_->isVisible()) return;
  const QString name = form_.NameFant->text();
  window_->setWindowTitle(name.isEmpty() ? texts::UntitledTable() : name);
  const CompetitionType type = TableType();
  if (type == ctNone) {
    reader_.Cancel();
    // Without a type there is no table, so the one kept is dropped, and a later type choice cannot
    // bring a stale table back.
    current_ = nullptr;
    window_->ShowNotice(texts::ChooseType());
    return;
  }
  if (current_ && changesRead_ == changes_) {
    // The stored table is current, but the window may still show an older one or a notice, so it
    // is shown again only then.
    if (window_->Model()->Table() != current_.get()) window_->ShowTable(current_);
    return;
  }
  // A window that already shows a table keeps it on screen while the new one is read; only an
  // empty window shows the reading notice.
  if (!window_->Model()->Table()) window_->ShowNotice(texts::ReadingTable());
  // This marks which count the coming table reflects. If the count goes from 5 to 7 during the
  // read, Read sets changesRead_ to 5, so the table stays stale and the next refresh reads again.
  changesAsked_ = changes_;
  reader_.Read(*form_.fant->document(), type, ColumnTasks(), Count());
}

void ResultsMenu::Read(std::shared_ptr<const StandingsTable> table) {
  current_ = std::move(table);
  changesRead_ = changesAsked_;
  if (!window_) return;
  window_->ShowTable(current_);
  // The panel keeps up with the table while it lists the table's findings.
  const bool listed = form_.ShowsPhantomFindings() && form_.Findings->Status() == tableStatus_;
  if (findingsWanted_ || listed) ShowTableFindings();
  findingsWanted_ = false;
}

void ResultsMenu::ShowTableFindings() {
  // The window's own table is used, not current_, so the findings listed are those of the table on
  // screen.
  const StandingsTable* table = window_ ? window_->Model()->Table() : nullptr;
  if (!table) return;
  tableStatus_ = texts::TableStatus(static_cast<qsizetype>(table->findings.size()));
  form_.ShowPhantomFindings(tableStatus_, table->findings);
}

void ResultsMenu::OpenTable() {
  if (!window_) {
    // A window of its own that stays above the main window, not modal.
    window_ = new StandingsWindow(&form_);
    // With the action added to the window, Ctrl+T works while the table window has the focus too.
    window_->addAction(table_);
    connect(window_, &StandingsWindow::lineChosen, this, &ResultsMenu::GoToLine);
    connect(window_, &StandingsWindow::findingsWanted, this, &ResultsMenu::ShowTableFindings);
    // Last or best result changes every cell, so it counts as a change and is read at once,
    // without the typing delay.
    connect(window_, &StandingsWindow::countChanged, this, [this] {
      Changed();
      RefreshNow();
    });
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  // The flag is set before RefreshNow so that a read it starts lists its findings when Read
  // receives the table.
  findingsWanted_ = true;
  RefreshNow();
  // A table already read lists its findings at once; else they come with it.
  if (!reader_.Reading()) {
    findingsWanted_ = false;
    ShowTableFindings();
  }
}

void ResultsMenu::GoToLine(int line, bool activated) {
  form_.fant->ShowLine(line);
  // The line is always scrolled to; only an activation also brings the main window to the front.
  if (!activated) return;
  form_.raise();
  form_.activateWindow();
}

QWidget* ResultsMenu::DialogParent() const {
  // Messages open over whichever of the two windows the operator is working in.
  if (window_ && window_->isActiveWindow()) return window_;
  return &form_;
}

void ResultsMenu::ShowMessage(const QString& text) {
  dialogs_.ShowMessage(DialogParent(), ApplicationTitle(QCoreApplication::applicationFilePath()),
                       text);
}

ContestInfo ResultsMenu::Contest(const QDate& date, std::int64_t lengthMinutes,
                                 const std::string& title) const {
  // The start field read as Generate reads it.
  const QByteArray start = ToCp1251(form_.Time->text());
  return ContestOn(title, date, ReadClockTime(AsStringView(start)), lengthMinutes);
}

void ResultsMenu::SaveTable() {
  const std::shared_ptr<const StandingsTable> table = CurrentTable();
  if (!table) {
    ShowMessage(u"Выберите тип соревнования!"_qs);
    return;
  }
  // The last saved file's name is proposed again. Before any save, the table's name gets the
  // extension of the last type, which is HTML at first.
  const QString proposed =
      lastTableName_.isEmpty()
          ? WithExtension(form_.NameFant->text(),
                          TableExtension(static_cast<TableFileType>(lastTableType_)))
          : QFileInfo(lastTableName_).fileName();
  const std::optional<Dialogs::TypedFileName> chosen = dialogs_.AskTypedSaveFileName(
      DialogParent(), form_.SaveFolder(), proposed, TableTypes(), lastTableType_);
  if (!chosen) return;
  // Clamping keeps any index the dialog returns within the three types.
  const auto chosenType = static_cast<TableFileType>(std::clamp(chosen->type, 0, 2));
  // A name that ends in one of the types' extensions is saved as that type,
  // as the batch command's --standings reads it; else as the type chosen.
  const TableFileType type = TypeOfExtension(chosen->name).value_or(chosenType);
  const QString name = WithExtension(chosen->name, TableExtension(type));
  lastTableName_ = name;
  lastTableType_ = static_cast<int>(type);
  const std::string title = form_.NameFant->text().toStdString();
  const Standings& standings = table->standings;
  const std::string text = TableFileText(
      standings, Contest(QDate::currentDate(), DefaultLengthMinutes(standings), title), type);
  // WriteTextFile returns a message only on failure; the panel then states that nothing was saved,
  // and the message explains why.
  if (const std::optional<QString> failure = WriteTextFile(name, QByteArrayView(text))) {
    form_.Findings->ShowStatus(texts::TableNotSaved());
    ShowMessage(*failure);
    return;
  }
  form_.SavedInto(name);
  form_.ShowPhantomFindings(texts::TableSaved(QDir::toNativeSeparators(name)), table->findings);
}

void ResultsMenu::ExportTable() {
  const CompetitionType type = TableType();
  if (type == ctNone) {
    ShowMessage(u"Выберите тип соревнования!"_qs);
    return;
  }
  if (type != ctTeam) {
    ShowMessage(texts::TeamOnly());
    return;
  }
  // The type is not ctNone here, and CurrentTable returns nullptr only for that type, so table is
  // never null.
  const std::shared_ptr<const StandingsTable> table = CurrentTable();
  const Standings& standings = table->standings;
  ExportSettings proposed;
  // Only the format is carried over from the last export; the title, date and length are proposed
  // fresh each time.
  if (lastExport_) proposed.format = lastExport_->format;
  proposed.title = form_.NameFant->text();
  proposed.date = QDate::currentDate();
  proposed.lengthMinutes = DefaultLengthMinutes(standings);
  const std::optional<ExportSettings> settings =
      dialogs_.AskExportSettings(DialogParent(), proposed);
  if (!settings) return;
  lastExport_ = settings;
  // The format's value indexes the two remembered export names, one per format.
  const auto index = static_cast<std::size_t>(settings->format);
  QString proposedName = QFileInfo(lastExportNames_[index]).fileName();
  if (proposedName.isEmpty()) {
    proposedName = settings->format == ExportFormat::kEventFeed
                       ? u"event-feed.ndjson"_qs
                       : WithExtension(form_.NameFant->text(), ExportExtension(settings->format));
  }
  const std::optional<Dialogs::TypedFileName> chosen = dialogs_.AskTypedSaveFileName(
      DialogParent(), form_.SaveFolder(), proposedName, {ExportType(settings->format)}, 0);
  if (!chosen) return;
  const QString name = WithExtension(chosen->name, ExportExtension(settings->format));
  lastExportNames_[index] = name;
  const std::string title = settings->title.toStdString();
  const ExportedText exported = ExportText(
      standings, Contest(settings->date, settings->lengthMinutes, title), settings->format);
  // The exporter can refuse the standings or the settings; nothing is written then.
  if (exported.refusal) {
    form_.Findings->ShowStatus(texts::NotExported());
    ShowMessage(*exported.refusal);
    return;
  }
  if (const std::optional<QString> failure = WriteTextFile(name, QByteArrayView(exported.text))) {
    form_.Findings->ShowStatus(texts::NotExported());
    ShowMessage(*failure);
    return;
  }
  form_.SavedInto(name);
  // The panel lists the export's own findings, not the table's.
  form_.ShowPhantomFindings(texts::Exported(QDir::toNativeSeparators(name)), exported.findings);
}

}  // namespace wraithen
