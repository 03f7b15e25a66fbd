// The table of results: a window of its own beside the main window, not
// modal, showing the standings of the phantoms memo as it stands, the rules
// that ranked them, and below, for a cell double-clicked, its submissions
// with their phantom lines.
#pragma once

#include <QWidget>

#include <memory>

#include "window/standings_model.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace wraithen {

class FrozenTableView;

class StandingsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit StandingsWindow(QWidget* parent = nullptr);

  // Shows `table` in place of what was shown, keeping the place scrolled to.
  void ShowTable(std::shared_ptr<const StandingsTable> table);
  // Shows `notice` in place of a table.
  void ShowNotice(const QString& notice);

  StandingsTableModel* Model() const { return model_; }
  FrozenTableView* Table() const { return table_; }
  QLabel* Notice() const { return notice_; }
  QLabel* Rules() const { return rules_; }
  QLabel* FindingsCount() const { return findingsCount_; }
  QPushButton* ShowFindingsButton() const { return showFindings_; }
  QCheckBox* CountLast() const { return countLast_; }
  QLabel* SubmissionsCaption() const { return submissionsCaption_; }
  QListWidget* Submissions() const { return submissions_; }

  // Lists the submissions of the cell at `index` below the table.
  void ListSubmissions(const QModelIndex& index);

 signals:
  // A submission was chosen: its phantom line (from 0); `activated` when
  // with Enter or a double click, which asks to go to it.
  void lineChosen(int line, bool activated);
  // The operator asked for the table's findings in the main window.
  void findingsWanted();
  // The individual count was changed.
  void countChanged();

 private:
  void FitColumns();
  void Choose(QListWidgetItem* item, bool activated);

  StandingsTableModel* model_;
  QLabel* notice_;
  FrozenTableView* table_;
  QLabel* rules_;
  QCheckBox* countLast_;
  QLabel* findingsCount_;
  QPushButton* showFindings_;
  QLabel* submissionsCaption_;
  QListWidget* submissions_;
};

}  // namespace wraithen
