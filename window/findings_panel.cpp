#include "window/findings_panel.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace wraithen {

FindingsPanel::FindingsPanel(QWidget* parent)
    : QWidget(parent), status_(new QLabel(this)), list_(new QListWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  status_->setTextFormat(Qt::PlainText);
  status_->setObjectName(u"FindingsStatus"_qs);
  list_->setObjectName(u"Findings"_qs);
  // Long findings wrap inside the list's width: nothing to scroll sideways.
  list_->setWordWrap(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setResizeMode(QListView::Adjust);
  list_->setUniformItemSizes(false);
  layout->addWidget(status_);
  layout->addWidget(list_, 1);
  connect(list_, &QListWidget::itemActivated, this, &FindingsPanel::Choose);
  connect(list_, &QListWidget::itemClicked, this, &FindingsPanel::Choose);
}

void FindingsPanel::Show(const QString& status, const std::vector<Entry>& entries) {
  status_->setText(status);
  status_->setAccessibleName(status);
  list_->clear();
  entries_ = entries;
  const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (const Entry& entry : entries_) {
    auto* item = new QListWidgetItem(entry.error ? error : warning, entry.text, list_);
    item->setToolTip(entry.text);
  }
}

QString FindingsPanel::Status() const { return status_->text(); }

void FindingsPanel::Step(int step) {
  const int count = list_->count();
  if (count == 0) return;
  const int current = list_->currentRow();
  int next;
  if (current < 0) next = step > 0 ? 0 : count - 1;
  else next = ((current + step) % count + count) % count;
  list_->setCurrentRow(next);
  Choose(list_->item(next));
}

void FindingsPanel::Choose(QListWidgetItem* item) {
  const int row = list_->row(item);
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  list_->scrollToItem(item);
  emit chosen(entries_[static_cast<std::size_t>(row)]);
}

}  // namespace wraithen
