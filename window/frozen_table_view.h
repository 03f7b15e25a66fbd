// A table view whose first columns stay in place when it scrolls sideways:
// a second view over the same model, showing only those columns, lies over
// the left of this one and scrolls up and down with it. Rows are all of one
// height, the vertical header's default size, set on both views: following
// each row's size would take a signal per row.
#pragma once

#include <QTableView>

namespace wraithen {

class FrozenTableView : public QTableView {
  Q_OBJECT

 public:
  explicit FrozenTableView(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

  // Keeps the first `count` columns in place; 0 keeps none.
  void SetFrozenColumns(int count);
  int FrozenColumns() const { return frozenColumns_; }
  // The view of the frozen columns, over the left of this one.
  QTableView* Frozen() const { return frozen_; }

  // The width of the frozen columns together.
  int FrozenWidth() const;

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  void ShowFrozenColumnsOnly();
  void UpdateFrozenGeometry();

  QTableView* frozen_;
  int frozenColumns_ = 0;
};

}  // namespace wraithen
