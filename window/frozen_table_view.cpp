#include "window/frozen_table_view.h"

#include <QHeaderView>
#include <QScrollBar>

namespace wraithen {

FrozenTableView::FrozenTableView(QWidget* parent)
    : QTableView(parent), frozen_(new QTableView(this)) {
  frozen_->setObjectName(u"FrozenColumns"_qs);
  // The keyboard stays in this view, which walks every column; the frozen
  // one only shows the first columns and takes the mouse.
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->verticalHeader()->hide();
  frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  frozen_->horizontalHeader()->setSectionsClickable(false);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollMode(ScrollPerPixel);
  frozen_->setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  setHorizontalScrollMode(ScrollPerPixel);
  viewport()->stackUnder(frozen_);
  frozen_->hide();

  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int logical, int, int size) {
            if (logical >= frozenColumns_) return;
            frozen_->setColumnWidth(logical, size);
            UpdateFrozenGeometry();
          });
  connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
          &QAbstractSlider::setValue);
}

void FrozenTableView::setModel(QAbstractItemModel* model) {
  if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
  QTableView::setModel(model);
  frozen_->setModel(model);
  // One selection: a row chosen in either view is chosen in both.
  frozen_->setSelectionModel(selectionModel());
  if (model) {
    connect(model, &QAbstractItemModel::modelReset, this, &FrozenTableView::ShowFrozenColumnsOnly);
    connect(model, &QAbstractItemModel::columnsInserted, this,
            &FrozenTableView::ShowFrozenColumnsOnly);
    connect(model, &QAbstractItemModel::columnsRemoved, this,
            &FrozenTableView::ShowFrozenColumnsOnly);
  }
  ShowFrozenColumnsOnly();
}

void FrozenTableView::SetFrozenColumns(int count) {
  frozenColumns_ = std::max(count, 0);
  ShowFrozenColumnsOnly();
}

void FrozenTableView::ShowFrozenColumnsOnly() {
  const int columns = model() ? model()->columnCount() : 0;
  for (int c = 0; c < columns; ++c) {
    frozen_->setColumnHidden(c, c >= frozenColumns_);
    if (c < frozenColumns_) frozen_->setColumnWidth(c, columnWidth(c));
  }
  frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  frozen_->setVisible(frozenColumns_ > 0 && columns > 0);
  UpdateFrozenGeometry();
}

int FrozenTableView::FrozenWidth() const {
  int width = 0;
  const int columns = model() ? std::min(model()->columnCount(), frozenColumns_) : 0;
  for (int c = 0; c < columns; ++c) width += columnWidth(c);
  return width;
}

void FrozenTableView::UpdateFrozenGeometry() {
  // The same header height as this view's, whose task headers may take two
  // lines, so that the rows line up.
  frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  frozen_->setGeometry(
      frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0), frameWidth(),
      std::min(FrozenWidth(), viewport()->width()),
      viewport()->height() + horizontalHeader()->height());
  frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FrozenTableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  UpdateFrozenGeometry();
}

void FrozenTableView::updateGeometries() {
  QTableView::updateGeometries();
  UpdateFrozenGeometry();
}

// A cell right of the frozen columns is brought out from under them; a
// frozen cell is always in sight sideways, so only the rows scroll.
void FrozenTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QScrollBar* sideways = horizontalScrollBar();
  if (index.column() < frozenColumns_) {
    const int kept = sideways->value();
    QTableView::scrollTo(index, hint);
    sideways->setValue(kept);
    return;
  }
  QTableView::scrollTo(index, hint);
  const int left = visualRect(index).left();
  if (left < FrozenWidth()) sideways->setValue(sideways->value() + left - FrozenWidth());
}

}  // namespace wraithen
