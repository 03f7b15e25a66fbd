#include "window/type_list.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <set>

namespace wraithen {
namespace {

// Refuses every change that would leave no item chosen once one is: the
// view's keys and clicks (Ctrl+Space, Ctrl+click), the accessibility
// actions and calls from code all come through select().
class KeepChoiceSelectionModel : public QItemSelectionModel {
 public:
  using QItemSelectionModel::QItemSelectionModel;

  using QItemSelectionModel::select;
  void select(const QItemSelection& selection, SelectionFlags command) override {
    if (hasSelection() && LeavesNothing(selection, command)) {
      // The current item may still move; the choice stays where it is.
      return;
    }
    QItemSelectionModel::select(selection, command);
  }

 private:
  bool LeavesNothing(const QItemSelection& selection, SelectionFlags command) const {
    std::set<int> rows;
    if (!(command & Clear)) {
      for (const QModelIndex& index : selectedIndexes()) rows.insert(index.row());
    }
    for (const QModelIndex& index : selection.indexes()) {
      if (command & Select) {
        rows.insert(index.row());
      } else if (command & Deselect) {
        rows.erase(index.row());
      } else if (command & Toggle) {
        if (!rows.erase(index.row())) rows.insert(index.row());
      }
    }
    return rows.empty();
  }
};

// Draws the chosen type as chosen in an active list, focused or not: styles
// draw a selection in a list without the focus in their inactive colours,
// which on Windows are a grey barely apart from white, and team and
// individual competitions give different files.
class KeepHighlightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected) option->state |= QStyle::State_Active;
  }
};

bool ChoosesFirstWhenNothingIs(const QKeyEvent& event) {
  if (event.modifiers() & ~Qt::KeypadModifier) return false;
  switch (event.key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_Space:
      return true;
    default:
      return false;
  }
}

}  // namespace

TypeList::TypeList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  QItemSelectionModel* const given = selectionModel();
  setSelectionModel(new KeepChoiceSelectionModel(model(), this));
  delete given;
  setItemDelegate(new KeepHighlightDelegate(this));
  KeepHighlight();
}

// Styles that draw from the palette rather than by State_Active take its
// inactive highlight: the active one stands in for it.
void TypeList::KeepHighlight() {
  QPalette kept = palette();
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    kept.setBrush(QPalette::Inactive, role, kept.brush(QPalette::Active, role));
  if (kept != palette()) setPalette(kept);
}

void TypeList::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    KeepHighlight();
  }
}

// The view keeps its current item on the first row before anything is
// chosen, so Down would choose the second. A list box chooses the first
// item at the first key instead.
void TypeList::keyPressEvent(QKeyEvent* event) {
  if (!selectionModel()->hasSelection() && count() > 0 && ChoosesFirstWhenNothingIs(*event)) {
    setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace wraithen
