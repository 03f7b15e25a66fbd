// The main window's menu «Результаты»: the table of the phantoms memo in a
// window of its own, kept up to date as the memo changes; the table saved as
// an HTML page, srk JSON or CSV; and the exports to Codeforces Gym ghosts and
// the ICPC event feed.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

#include "standings/writers.h"
#include "window/export_dialog.h"
#include "window/standings_model.h"
#include "window/table_reader.h"

class QAction;
class QMenu;

namespace wraithen {

class Dialogs;
class StandingsWindow;
class TForm1;

class ResultsMenu : public QObject {
  Q_OBJECT

 public:
  // Adds the menu to `form`'s menu bar, after «Файл».
  ResultsMenu(TForm1& form, Dialogs& dialogs);
  ~ResultsMenu() override;

  QMenu* Menu() const { return menu_; }
  QAction* TableItem() const { return table_; }
  QAction* SaveTableItem() const { return saveTable_; }
  QAction* ExportItem() const { return export_; }

  // The table window; nullptr until it is first opened.
  StandingsWindow* Window() const { return window_; }

  // Opens the table window (or brings it up) with the table of the memo as
  // it stands, and lists the table's findings in the main window.
  void OpenTable();
  void SaveTable();
  void ExportTable();

  // The competition type the table is read with: the last Generate's, else
  // the one chosen in the list; ctNone when neither.
  CompetitionType TableType() const;

  // How long the table waits after the last change of the memos before it
  // reads them again, so that typing stays quick on a large memo.
  static constexpr int kRefreshDelayMs = 300;
  // Whether a reading of the memos is waiting for the delay above.
  bool RefreshPending() const { return refresh_.isActive(); }
  // Starts reading the memos now, if the table window is open.
  void RefreshNow();
  // Whether the table window waits for a reading of the memos, started or
  // not.
  bool Reading() const { return refresh_.isActive() || reader_.Reading(); }
  TableReader& Reader() { return reader_; }

 private:
  // The table of the memos as they stand now, read at once if the last one
  // read is older; nullptr when no type is chosen.
  std::shared_ptr<const StandingsTable> CurrentTable();
  // The task list the columns are named by, or nullptr without a task.
  std::shared_ptr<const TaskList> ColumnTasks() const;
  IndividualCount Count() const;
  void Changed();
  void Read(std::shared_ptr<const StandingsTable> table);
  void ShowTableFindings();
  ContestInfo Contest(const QDate& date, std::int64_t lengthMinutes,
                      const std::string& title) const;
  void ShowMessage(const QString& text);
  QWidget* DialogParent() const;
  void GoToLine(int line, bool activated);

  TForm1& form_;
  Dialogs& dialogs_;
  QMenu* menu_;
  QAction* table_;
  QAction* saveTable_;
  QAction* export_;
  StandingsWindow* window_ = nullptr;
  QTimer refresh_;
  TableReader reader_;
  // Every change of the table's inputs counts one: the table last read is
  // current while the count is the one it was read at.
  std::uint64_t changes_ = 1;
  std::uint64_t changesRead_ = 0;
  std::uint64_t changesAsked_ = 0;
  std::shared_ptr<const StandingsTable> current_;
  // The table's findings go to the main window's panel when it comes.
  bool findingsWanted_ = false;
  // The status the panel shows with the table's findings, while it does.
  QString tableStatus_;
  QString lastTableName_;
  int lastTableType_ = 0;
  std::array<QString, 2> lastExportNames_;
  std::optional<ExportSettings> lastExport_;
};

}  // namespace wraithen
