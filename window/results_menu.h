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
  // Reads the memos now, if the table window is open.
  void RefreshNow();

 private:
  // The table of the memos as they stand now; nullptr when no type is chosen.
  std::shared_ptr<const StandingsTable> CurrentTable();
  void Changed();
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
  // The table last read, and whether the memos changed since.
  std::shared_ptr<const StandingsTable> current_;
  bool stale_ = true;
  // The status the panel shows with the table's findings, while it does.
  QString tableStatus_;
  QString lastTableName_;
  int lastTableType_ = 0;
  std::array<QString, 2> lastExportNames_;
  std::optional<ExportSettings> lastExport_;
};

}  // namespace wraithen
