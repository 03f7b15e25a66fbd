// The main window: the protocol, the task list, the competition type, the
// start time and the phantoms' name go in; the phantom lines come out.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>

#include "generation/phantom_generator.h"
#include "generation/task_list.h"
#include "io/output_buffer.h"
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

 public slots:
  void Button1Click();  // Generate
  void Button2Click();  // empties the protocol
  void Button3Click();  // empties the phantoms
  void N1Click();       // Save
  void Exit1Click();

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

  GenerationReport GenerateFromMemos(OutputBuffer& buffer, FindingList& findings);
  void SavePhantoms();
  void ShowMessage(const QString& text, const QString& details = QString());
  // Marks the protocol lines with findings and lists the findings below the
  // Generate button, with `status` above them.
  void ShowFindings(const QString& status, const std::vector<Finding>& findings);

  std::unique_ptr<Dialogs> ownDialogs_;
  Dialogs* dialogs_;
  CompetitionType CompetitionType_ = ctNone;
  TaskList TaskList_;
  QString lastSaveName_;
  bool frameFitted_ = false;
  bool phantomFindingsShown_ = false;
};

}  // namespace wraithen
