// The main window: the protocol, the task list, the competition type, the
// start time and the phantoms' name go in; the phantom lines come out.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QMainWindow>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "generation/phantom_generator.h"
#include "generation/task_list.h"
#include "window/dialogs.h"
#include "window/findings_panel.h"
#include "window/memo.h"
#include "window/type_list.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace wraithen {

class ResultsMenu;

// The window's caption for messages: the executable's file name without its
// folder, cut at its first ".", with every letter after the first in lower case.
QString ApplicationTitle(const QString& executablePath);

// The size inside `frame` for an outer size `outer`; nothing when there is no
// frame (yet), so that the outer size is the window's own.
std::optional<QSize> ClientSizeWithin(QSize outer, QMargins frame);

// The families the window's text is looked for in, the first installed one
// taken; the system's own font when none is.
const QStringList& WindowFontFamilies();

// The window's font: the first installed of WindowFontFamilies(), 11 pixels high.
QFont WindowFont();

// The operators' guide as the packages ship it, for the program in
// `programFolder`: beside it (the Windows zip and installer), in the
// documentation folder of the prefix it is installed under (Debian's
// /usr/share/doc/wraithen), or beside the build's program in a build tree.
// The places in the order looked in; the first is where the guide belongs on
// this system.
QStringList GuidePlaces(const QString& programFolder);
// The first of GuidePlaces that exists; empty when none does.
QString FindGuide(const QString& programFolder);

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `dialogs` must outlive the window; without it the real dialogs are used.
  explicit TForm1(Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  CompetitionType competitionType() const { return CompetitionType_; }

  Memo* Log;
  QGroupBox* GroupBox1;
  TypeList* TOlymp;
  QGroupBox* GroupBox2;
  Memo* tasks;
  QGroupBox* GroupBox3;
  Memo* fant;
  QGroupBox* GroupBox4;
  QGroupBox* GroupBox5;
  QLineEdit* Time;
  QPushButton* Button1;
  QGroupBox* GroupBox6;
  QLineEdit* NameFant;
  QPushButton* Button2;
  QPushButton* Button3;
  // What the last Generate or Save did and found; after the controls above.
  FindingsPanel* Findings;
  QMenu* File1;
  QAction* N1;
  QAction* Exit1;
  // The menu «Результаты» beside «Файл»: the table window, saving the table
  // and the exports (window/results_menu.h).
  ResultsMenu* Results = nullptr;

  // Lists findings about the phantom lines in the findings panel, their lines
  // marked in «Фантомы», where choosing one puts the caret.
  void ShowPhantomFindings(const QString& status, const std::vector<Finding>& findings);
  // Whether the panel lists findings about the phantom lines.
  bool ShowsPhantomFindings() const { return phantomFindingsShown_; }
  // Where a save dialog starts: the folder last saved to in the session,
  // else the user's documents.
  QString SaveFolder() const;
  // Notes that a file was saved as `path`, for the next dialog's folder.
  void SavedInto(const QString& path);

 public slots:
  void Button1Click();  // Generate
  void Button2Click();  // empties the protocol
  void Button3Click();  // empties the phantoms
  void N1Click();       // Save
  void Exit1Click();
  // Saves every finding of the last Generate, more than the list shows, to
  // a text file.
  void SaveWholeList();
  // Opens the operators' guide (F1).
  void OpenGuide();

 protected:
  bool event(QEvent* event) override;

 private:
  QWidget* CreateClientArea();
  void CreateControls(QWidget* client);
  void SetTabOrder();
  void CreateMenu();
  void CreateResultsMenu();
  void ConnectHandlers();
  // Sizes the window so that its outer size, frame included, is the one given.
  void FitFrame();

  // What a Generate reads, as the logic reads it: the memos' and the start
  // time's Windows-1251 texts.
  struct RunInput {
    QByteArray tasks;
    QByteArray protocol;
    QByteArray start;
    std::vector<std::size_t> replaced;
    CompetitionType type = ctNone;
    GenerationInput View() const;
  };
  RunInput ReadInput() const;
  // Where a chosen finding leads.
  void GoTo(const FindingsPanel::Entry& entry);
  void SavePhantoms();
  void ShowMessage(const QString& text, const QString& details = QString());
  // Says beside the start time how Generate will read it, when it is not
  // hours:minutes[:seconds] in digits.
  void ShowStartTimeReading();

  std::unique_ptr<Dialogs> ownDialogs_;
  Dialogs* dialogs_;
  CompetitionType CompetitionType_ = ctNone;
  TaskList TaskList_;
  // The input of the last Generate, while it found more than is listed: the
  // whole list is read from it again when it is saved.
  std::optional<RunInput> lastRun_;
  QString lastSaveName_;
  QString lastSaveFolder_;
  bool frameFitted_ = false;
  bool phantomFindingsShown_ = false;
  // The phantom findings listed, kept whole while the panel lists only the
  // first of them, for the whole list to be saved.
  std::vector<Finding> phantomFindings_;
};

}  // namespace wraithen
