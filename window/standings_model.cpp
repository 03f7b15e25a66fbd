/*
 * Reads phantom text into a standings table and presents it as a flat Qt table model. There are
 * fixed columns first (rank, name, and solved or total, plus penalty for team competitions), then
 * one column per task. SetTable works out each task column's largest values and the longest names
 * once, so that WidestTexts can offer sizing text without scanning every cell. data and headerData
 * map columns through TaskColumn and draw the cells' text, tooltips and colours from the shared
 * table.
 */
#include "window/standings_model.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

#include "io/byte_view.h"
#include "io/cp1251.h"
#include "window/results_texts.h"

namespace wraithen {
namespace {

// The colours of the HTML page: green solved, red tried.
const QColor kSolvedColour(0xc6, 0xef, 0xc6);
// Light backgrounds, which is why data forces black text over them.
const QColor kTriedColour(0xf7, 0xc9, 0xc9);

// How many of the longest names the name column is sized by: the widest one
// by pixels is nearly always among the longest by characters.
constexpr std::size_t kNameSamples = 32;

// The explicit size allows views that are not null-terminated.
QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Participant and task names are CP1251 bytes and are decoded here.
QString Cp1251(std::string_view text) { return FromCp1251(QByteArrayView(text)); }

}  // namespace

std::shared_ptr<const StandingsTable> ReadStandingsTable(QByteArray phantomText,
                                                         CompetitionType type,
                                                         const TaskList* tasks,
                                                         IndividualCount count) {
  auto table = std::make_shared<StandingsTable>();
  // The view is taken from the table's own copy of the text, so it stays valid for as long as the
  // table does.
  table->text = std::move(phantomText);
  const std::string_view text = AsStringView(table->text);
  // Only the PhantomTable part of the table is assigned; text and findings stay as set around it.
  static_cast<PhantomTable&>(*table) = ReadPhantomTable(text, {type, count, tasks});
  FindingList found;
  ReportPhantomTable(text, *table, found);
  table->findings = std::move(found.findings);
  return table;
}

StandingsTableModel::StandingsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset brackets the swap so that attached views drop every index into the old table.
void StandingsTableModel::SetTable(std::shared_ptr<const StandingsTable> table) {
  beginResetModel();
  table_ = std::move(table);
  extents_.clear();
  longestNames_.clear();
  if (table_) {
    const Standings& standings = table_->standings;
    // One extent per task column, holding the largest value of each field over the cells in that
    // column.
    extents_.resize(standings.columns.size());
    for (const Cell& cell : standings.cells) {
      ColumnExtent& extent = extents_[cell.column];
      extent.badBefore = std::max(extent.badBefore, cell.badBefore);
      extent.okTime = std::max(extent.okTime, cell.okTime);
      extent.score = std::max(extent.score, cell.score);
      extent.submissions = std::max(extent.submissions, cell.submissions);
    }
    // Only the first samples indices get sorted, longest name first; with 1000 rows, 32 are
    // ordered and the rest stay in any order.
    std::vector<std::uint32_t> rows(standings.rows.size());
    for (std::uint32_t r = 0; r < rows.size(); ++r) rows[r] = r;
    const auto longer = [&](std::uint32_t a, std::uint32_t b) {
      return standings.ParticipantOf(standings.rows[a]).name.size() >
             standings.ParticipantOf(standings.rows[b]).name.size();
    };
    const std::size_t samples = std::min(kNameSamples, rows.size());
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(samples), rows.end(),
                      longer);
    longestNames_.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(samples));
  }
  endResetModel();
}

int StandingsTableModel::FixedColumns() const {
  // Team tables have rank, name, solved and penalty; the others have rank, name and total.
  return table_ && table_->standings.type != ctTeam ? 3 : 4;
}

// Team column 5 gives task 1, and column 2 gives -2, which becomes -1. Indexes past the last task
// also give -1.
int StandingsTableModel::TaskColumn(int column) const {
  const int task = column - FixedColumns();
  return table_ && task >= 0 && task < static_cast<int>(table_->standings.columns.size()) ? task
                                                                                          : -1;
}

const Row* StandingsTableModel::RowAt(int row) const {
  if (!table_ || row < 0 || row >= static_cast<int>(table_->standings.rows.size())) return nullptr;
  return &table_->standings.rows[static_cast<std::size_t>(row)];
}

// Null for fixed columns, and whenever standings.CellAt finds no cell for that row and task.
const Cell* StandingsTableModel::CellAt(const QModelIndex& index) const {
  const Row* row = RowAt(index.row());
  const int task = TaskColumn(index.column());
  if (!row || task < 0) return nullptr;
  return table_->standings.CellAt(*row, static_cast<std::size_t>(task));
}

std::vector<std::uint32_t> StandingsTableModel::SubmissionsAt(const QModelIndex& index) const {
  std::vector<std::uint32_t> found;
  const Row* row = RowAt(index.row());
  if (!row) return found;
  const Standings& standings = table_->standings;
  // A task column gives only that cell's submissions, or none when the row has no cell there.
  if (TaskColumn(index.column()) >= 0) {
    if (const Cell* cell = CellAt(index)) {
      const auto submissions = standings.SubmissionsOf(*cell);
      found.assign(submissions.begin(), submissions.end());
    }
    return found;
  }
  // A fixed column: the row's every submission, task after task.
  for (const Cell& cell : standings.CellsOf(*row)) {
    const auto submissions = standings.SubmissionsOf(cell);
    found.insert(found.end(), submissions.begin(), submissions.end());
  }
  return found;
}

int StandingsTableModel::rowCount(const QModelIndex& parent) const {
  // The model is flat: a valid parent has no children.
  return parent.isValid() || !table_ ? 0 : static_cast<int>(table_->standings.rows.size());
}

int StandingsTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !table_) return 0;
  return FixedColumns() + static_cast<int>(table_->standings.columns.size());
}

QString StandingsTableModel::CellText(const Cell* cell) const {
  if (!cell) return {};
  const CompetitionType type = table_->standings.type;
  // The mark alone when the note is empty; the team and individual forms differ only in how the
  // note is joined.
  QString text = Utf8(CellMark(cell, type, TextForm::kUtf8));
  const std::string note = CellNote(cell, type);
  if (note.empty()) return text;
  return type == ctTeam ? texts::TeamCell(text, Utf8(note))
                        : texts::IndividualCell(text, Utf8(note));
}

QString StandingsTableModel::CellToolTip(const Cell* cell) const {
  if (!cell) return {};
  if (table_->standings.type != ctTeam)
    return texts::IndividualCellTip(cell->score, cell->submissions);
  if (cell->solved) {
    // okTime divided by 60 is what HoursMinutes receives: 3900 gives HoursMinutes(65).
    return texts::SolvedCellTip(Utf8(HoursMinutes(cell->okTime / 60)), cell->badBefore,
                                cell->submissions);
  }
  return texts::TriedCellTip(cell->badBefore);
}

QVariant StandingsTableModel::data(const QModelIndex& index, int role) const {
  const Row* row = RowAt(index.row());
  if (!row) return {};
  const Standings& standings = table_->standings;
  const bool team = standings.type == ctTeam;
  const int task = TaskColumn(index.column());
  if (task < 0) {
    switch (role) {
      case Qt::DisplayRole:
        switch (index.column()) {
          case 0:
            return QString::number(row->rank);
          case 1:
            return Cp1251(standings.ParticipantOf(*row).name);
          case 2:
            return team ? QString::number(row->solved) : QString::number(row->total);
          default:
            // Column 3 is a fixed column only in team tables, where it holds the penalty.
            return QString::number(row->penalty);
        }
      case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignCenter);
      case Qt::ToolTipRole:
        return index.column() == 1 ? Cp1251(standings.ParticipantOf(*row).name) : QVariant();
      default:
        return {};
    }
  }
  const Cell* cell = standings.CellAt(*row, static_cast<std::size_t>(task));
  switch (role) {
    case Qt::DisplayRole:
      return CellText(cell);
    case Qt::TextAlignmentRole:
      return QVariant(Qt::AlignCenter);
    case Qt::ToolTipRole:
      return cell ? QVariant(CellToolTip(cell)) : QVariant();
    case Qt::BackgroundRole:
      if (!cell) return {};
      // Team cells are green once solved; individual cells are green for any positive score.
      return QBrush(team ? (cell->solved ? kSolvedColour : kTriedColour)
                         : (cell->score > 0 ? kSolvedColour : kTriedColour));
    case Qt::ForegroundRole:
      // Dark text on the light colours, whatever the palette's text colour.
      return cell ? QVariant(QBrush(Qt::black)) : QVariant();
    default:
      return {};
  }
}

QVariant StandingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Rows have no headers.
  if (orientation != Qt::Horizontal || !table_) return {};
  const int task = TaskColumn(section);
  if (task < 0) {
    if (role != Qt::DisplayRole) return {};
    const bool team = table_->standings.type == ctTeam;
    switch (section) {
      case 0:
        return texts::RankHeading();
      case 1:
        return texts::NameHeading();
      case 2:
        return team ? texts::SolvedHeading() : texts::TotalHeading();
      default:
        return texts::PenaltyHeading();
    }
  }
  const wraithen::TaskColumn& column = table_->standings.columns[static_cast<std::size_t>(task)];
  switch (role) {
    case Qt::DisplayRole:
      // Without a name, the header is the task number alone.
      return column.name.empty() ? QString::number(column.task)
                                 : texts::TaskHeading(column.task, Cp1251(column.name));
    case Qt::ToolTipRole:
      // The beyond-list note takes precedence over the task name.
      if (column.beyondList) return texts::TaskBeyondListTip(column.task);
      return column.name.empty() ? QVariant() : QVariant(Cp1251(column.name));
    default:
      return {};
  }
}

QStringList StandingsTableModel::WidestTexts(int column) const {
  if (!table_) return {};
  const Standings& standings = table_->standings;
  const bool team = standings.type == ctTeam;
  const int task = TaskColumn(column);
  if (task >= 0) {
    const ColumnExtent& extent = extents_[static_cast<std::size_t>(task)];
    // A cell built from the column's largest values stands in for its widest text; a minimum of
    // one submission keeps the submission note from being left out.
    Cell cell;
    cell.badBefore = extent.badBefore;
    cell.okTime = extent.okTime;
    cell.score = extent.score;
    cell.submissions = std::max<std::uint32_t>(extent.submissions, 1);
    QStringList widest;
    // Solved and unsolved team cells are formatted differently, so both forms are offered.
    if (team) {
      cell.solved = true;
      widest << CellText(&cell);
      cell.solved = false;
    }
    widest << CellText(&cell);
    return widest;
  }
  std::int64_t largest = 0;
  switch (column) {
    case 0:
      // No rank is larger than the number of rows, so that number sizes the rank column.
      largest = static_cast<std::int64_t>(standings.rows.size());
      break;
    case 1: {
      QStringList names;
      // Only the sampled longest names are measured, not every name.
      for (const std::uint32_t r : longestNames_)
        names << Cp1251(standings.ParticipantOf(standings.rows[r]).name);
      return names;
    }
    case 2:
      for (const Row& row : standings.rows)
        largest = std::max<std::int64_t>(largest, team ? row.solved : row.total);
      break;
    default:
      for (const Row& row : standings.rows) largest = std::max(largest, row.penalty);
      break;
  }
  return {QString::number(largest)};
}

}  // namespace wraithen
