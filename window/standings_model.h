// The standings of the phantoms memo as the table window shows them: one
// reading of the memo's text, and a Qt table model over it.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

#include "generation/findings.h"
#include "generation/task_list.h"
#include "standings/phantom_reader.h"
#include "standings/phantom_table.h"
#include "standings/standings.h"

namespace wraithen {

// The phantom text read once: the reading, the standings and what the
// reading found. The views of the reading and of the standings point into
// `text`, so a table is never copied, only shared.
struct StandingsTable : PhantomTable {
  StandingsTable() = default;
  StandingsTable(const StandingsTable&) = delete;
  StandingsTable& operator=(const StandingsTable&) = delete;

  // The phantom text as Save writes it (Windows-1251).
  QByteArray text;
  // The lines that are not phantom lines and what only the table shows, in
  // line order where they name one.
  std::vector<Finding> findings;
};

// Reads `phantomText` in the form of `type` (ctTeam or ctIndividual) and
// ranks it; `tasks`, when given, names the columns.
[[nodiscard]] std::shared_ptr<const StandingsTable> ReadStandingsTable(
    QByteArray phantomText, CompetitionType type, const TaskList* tasks,
    IndividualCount count = IndividualCount::kBest);

// The table's rows in rank order: rank, name, solved and penalty (team) or
// the total (individual), then a column per task.
class StandingsTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit StandingsTableModel(QObject* parent = nullptr);

  // Shows `table` in place of what was shown; nullptr shows nothing.
  void SetTable(std::shared_ptr<const StandingsTable> table);
  const StandingsTable* Table() const { return table_.get(); }

  // How many columns stand before the first task's: rank, name, and solved
  // and penalty or the total.
  int FixedColumns() const;
  // The standings' column of model column `column`, or -1 for a fixed one.
  int TaskColumn(int column) const;
  // The cell at `index`, or nullptr for an empty or a fixed one.
  const Cell* CellAt(const QModelIndex& index) const;
  const Row* RowAt(int row) const;

  // Texts as wide as the widest a column shows, to size it by: the longest
  // names, the largest numbers, the widest marks.
  QStringList WidestTexts(int column) const;

  // The submissions of the cell at `index` (of the whole row for a fixed
  // column), in time order, as indices into the standings' submissions.
  std::vector<std::uint32_t> SubmissionsAt(const QModelIndex& index) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  // What a task column's widest cells hold, gathered once per table.
  struct ColumnExtent {
    std::uint32_t badBefore = 0;
    std::int64_t okTime = 0;
    std::int64_t score = 0;
    std::uint32_t submissions = 0;
  };

  QString CellText(const Cell* cell) const;
  QString CellToolTip(const Cell* cell) const;

  std::shared_ptr<const StandingsTable> table_;
  std::vector<ColumnExtent> extents_;
  // The rows whose names are longest, by characters.
  std::vector<std::uint32_t> longestNames_;
};

}  // namespace wraithen
