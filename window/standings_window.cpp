/*
 * Shows one ranked table or one notice, and below the table the submissions of a chosen cell.
 * ShowTable hands a shared table to the model, freezes the model's fixed columns, sizes every
 * column and puts the scroll place back. ShowNotice empties the model and hides what belongs to a
 * table. A double click, or Enter in the main view, calls ListSubmissions, which fills the list
 * with one item per submission holding its phantom line. Choosing an item emits lineChosen through
 * Choose; the findings button and the count box only pass their signals on.
 */
#include "window/standings_window.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "io/cp1251.h"
#include "window/frozen_table_view.h"
#include "window/results_texts.h"

namespace wraithen {
namespace {

// The widest a name or a task's column is made: a longer text is cut, and
// its tooltip shows it whole.
constexpr int kNameColumnEms = 30;
// A task column is never narrower than its widest cell; only its heading's claim is capped at this
// width, so a long task name is cut in the header.
constexpr int kTaskColumnEms = 12;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Hours are not wrapped at 24 and each part is padded to two digits: 3725 gives 01:02:05, and
// 90000 gives 25:00:00.
QString PhantomTime(std::int64_t seconds) {
  const std::int64_t hours = seconds / 3600;
  return u"%1:%2:%3"_qs.arg(hours, 2, 10, QChar(u'0'))
      .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
      .arg(seconds % 60, 2, 10, QChar(u'0'));
}

}  // namespace

StandingsWindow::StandingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      model_(new StandingsTableModel(this)),
      notice_(new QLabel(this)),
      table_(new FrozenTableView(this)),
      rules_(new QLabel(this)),
      countLast_(new QCheckBox(texts::CountLast(), this)),
      findingsCount_(new QLabel(this)),
      showFindings_(new QPushButton(texts::ShowFindings(), this)),
      submissionsCaption_(new QLabel(this)),
      submissions_(new QListWidget(this)) {
  setObjectName(u"StandingsWindow"_qs);
  setWindowTitle(texts::UntitledTable());
  resize(760, 520);

  notice_->setObjectName(u"Notice"_qs);
  notice_->setAlignment(Qt::AlignCenter);
  notice_->hide();
  table_->setObjectName(u"Table"_qs);
  table_->setModel(model_);
  table_->setAccessibleName(texts::UntitledTable());
  table_->verticalHeader()->hide();
  // Rows of one height, set once: the view then never asks a row its size.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  table_->horizontalHeader()->setTextElideMode(Qt::ElideRight);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  rules_->setObjectName(u"Rules"_qs);
  rules_->setTextFormat(Qt::PlainText);
  countLast_->setObjectName(u"CountLast"_qs);
  // Shown only by ShowTable, and only for a table that is not ctTeam.
  countLast_->hide();
  findingsCount_->setObjectName(u"FindingsCount"_qs);
  findingsCount_->setTextFormat(Qt::PlainText);
  showFindings_->setObjectName(u"ShowFindings"_qs);
  showFindings_->hide();
  submissionsCaption_->setObjectName(u"SubmissionsCaption"_qs);
  submissionsCaption_->setTextFormat(Qt::PlainText);
  submissionsCaption_->setWordWrap(true);
  submissions_->setObjectName(u"Submissions"_qs);
  submissions_->setAccessibleName(u"Посылки"_qs);
  submissions_->setMaximumHeight(120);
  submissionsCaption_->hide();
  submissions_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notice_);
  layout->addWidget(table_, 1);
  layout->addWidget(rules_);
  layout->addWidget(countLast_);
  auto* findingsRow = new QHBoxLayout;
  findingsRow->addWidget(findingsCount_, 1);
  findingsRow->addWidget(showFindings_);
  layout->addLayout(findingsRow);
  layout->addWidget(submissionsCaption_);
  layout->addWidget(submissions_);

  // The frozen view's double clicks are connected too, so the fixed columns shown there list a
  // row's submissions as well.
  connect(table_, &QAbstractItemView::doubleClicked, this, &StandingsWindow::ListSubmissions);
  connect(table_->Frozen(), &QAbstractItemView::doubleClicked, this,
          &StandingsWindow::ListSubmissions);
  // Enter on a cell lists its submissions as a double click does.
  connect(table_, &QAbstractItemView::activated, this, &StandingsWindow::ListSubmissions);
  // A click gives activated false, and Enter or a double click gives true, which is what
  // lineChosen's `activated` means.
  connect(submissions_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Choose(item, false); });
  connect(submissions_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Choose(item, true); });
  connect(showFindings_, &QPushButton::clicked, this, &StandingsWindow::findingsWanted);
  connect(countLast_, &QCheckBox::toggled, this, &StandingsWindow::countChanged);
}

void StandingsWindow::ShowNotice(const QString& notice) {
  // Reset only when a table is held, so a second notice does not reset an empty model again.
  if (model_->Table()) model_->SetTable(nullptr);
  notice_->setText(notice);
  notice_->show();
  table_->hide();
  rules_->clear();
  countLast_->hide();
  findingsCount_->clear();
  showFindings_->hide();
  submissionsCaption_->hide();
  submissions_->clear();
  submissions_->hide();
}

void StandingsWindow::ShowTable(std::shared_ptr<const StandingsTable> table) {
  // The scroll place is read before the model changes and set back once the columns are sized; a
  // shorter table clamps it to its range.
  const int down = table_->verticalScrollBar()->value();
  const int across = table_->horizontalScrollBar()->value();
  model_->SetTable(std::move(table));
  const StandingsTable* shown = model_->Table();
  notice_->hide();
  table_->show();
  table_->SetFrozenColumns(model_->FixedColumns());
  FitColumns();
  table_->verticalScrollBar()->setValue(down);
  table_->horizontalScrollBar()->setValue(across);
  // A null table leaves an empty view, and the labels below are set only for a table.
  if (!shown) return;
  const Standings& standings = shown->standings;
  rules_->setText(Utf8(RulesLine(standings.type, standings.count)));
  countLast_->setVisible(standings.type != ctTeam);
  const qsizetype found = static_cast<qsizetype>(shown->findings.size());
  // Zero findings shows the NoFindings text, and any other count shows that count.
  findingsCount_->setText(found == 0 ? texts::NoFindings() : texts::TableFindings(found));
  showFindings_->setVisible(found > 0);
  // The submissions listed were another table's.
  submissionsCaption_->hide();
  submissions_->clear();
  submissions_->hide();
}

// Sizes from the font over the widest texts the model names, not from every
// cell: a table of 100,000 rows opens at once.
void StandingsWindow::FitColumns() {
  const QFontMetrics cells(table_->font());
  const QFontMetrics headers(table_->horizontalHeader()->font());
  // Set only when it changes: each time, every row is told.
  const int rowHeight = cells.height() + 6;
  for (QTableView* view : {static_cast<QTableView*>(table_), table_->Frozen()}) {
    if (view->verticalHeader()->defaultSectionSize() != rowHeight)
      view->verticalHeader()->setDefaultSectionSize(rowHeight);
  }
  // The focus frame's margin plus one on each side, then 6 more: a metric of 2 gives 2*(2+1)+6 =
  // 12 pixels.
  const int cellMargin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 6;
  const int headerMargin = 2 * table_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 6;
  const int em = cells.horizontalAdvance(u'M');
  for (int column = 0; column < model_->columnCount(); ++column) {
    int width = 0;
    for (const QString& text : model_->WidestTexts(column))
      width = std::max(width, cells.horizontalAdvance(text) + cellMargin);
    int header = 0;
    const QString heading = model_->headerData(column, Qt::Horizontal).toString();
    // A heading may span several lines, and its widest line sets the header's width.
    for (const QString& line : heading.split(u'\n'))
      header = std::max(header, headers.horizontalAdvance(line) + headerMargin);
    // The name column takes the wider of its cells and heading, but no more than 30 em: with an em
    // of 10 pixels that is at most 300, and longer names are cut.
    if (column == 1) {
      width = std::min(std::max(width, header), kNameColumnEms * em);
    } else if (model_->TaskColumn(column) >= 0) {
      // With an em of 10, a 200-pixel heading and 60-pixel cells give 120; 150-pixel cells give
      // 150.
      width = std::max(width, std::min(header, kTaskColumnEms * em));
    } else {
      width = std::max(width, header);
    }
    table_->setColumnWidth(column, width);
  }
}

void StandingsWindow::ListSubmissions(const QModelIndex& index) {
  const StandingsTable* shown = model_->Table();
  const Row* row = model_->RowAt(index.row());
  // With no table, or no row at the index, the list below is left as it was.
  if (!shown || !row) return;
  const Standings& standings = shown->standings;
  // Names are held as Windows-1251 bytes.
  const QString name = FromCp1251(QByteArrayView(standings.ParticipantOf(*row).name));
  // A negative column means a fixed one: the whole row's submissions are listed under a caption
  // naming only the participant.
  const int task = model_->TaskColumn(index.column());
  if (task >= 0) {
    const TaskColumn& column = standings.columns[static_cast<std::size_t>(task)];
    submissionsCaption_->setText(
        texts::CellSubmissions(name, column.task, FromCp1251(QByteArrayView(column.name))));
  } else {
    submissionsCaption_->setText(texts::RowSubmissions(name));
  }
  submissions_->clear();
  // The indices point into standings.submissions, and they come in time order.
  for (const std::uint32_t s : model_->SubmissionsAt(index)) {
    const Submission& submission = standings.submissions[s];
    const int number = standings.columns[submission.column].task;
    const QString result = Utf8(submission.result);
    QString text;
    if (standings.type == ctTeam) {
      text = texts::TeamSubmission(static_cast<qsizetype>(submission.line), number,
                                   PhantomTime(submission.time), submission.ok, result);
      if (submission.afterFirstOk) text += texts::AfterSolved();
    } else {
      text = texts::IndividualSubmission(static_cast<qsizetype>(submission.line), number, result);
      const Cell* cell = standings.CellAt(*row, submission.column);
      // Marks the submission that the cell's score is counted from.
      if (cell && cell->counted == s) text += texts::Counted();
    }
    auto* item = new QListWidgetItem(text, submissions_);
    // The phantom line is kept here for Choose to read back.
    item->setData(Qt::UserRole, static_cast<qulonglong>(submission.line));
  }
  if (submissions_->count() == 0) {
    auto* item = new QListWidgetItem(texts::NoSubmissions(), submissions_);
    // The placeholder can be neither selected nor activated.
    item->setFlags(Qt::NoItemFlags);
  }
  submissionsCaption_->show();
  submissions_->show();
}

void StandingsWindow::Choose(QListWidgetItem* item, bool activated) {
  // Only items with a line stored emit; the placeholder has none.
  if (!item || !item->data(Qt::UserRole).isValid()) return;
  emit lineChosen(static_cast<int>(item->data(Qt::UserRole).toULongLong()), activated);
}

}  // namespace wraithen
