#include "window/findings_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "io/cp1251.h"
#include "window/findings_texts.h"

namespace wraithen {
namespace {

// Room above and below a row's text.
constexpr int kRowPadding = 1;
// The role that tells an item's entry (its index) or what else the row is.
constexpr int kRowRole = Qt::UserRole;

QTextOption WrapOption() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// Lays `text` out in `layout` within `width`; gives its height.
qreal LayOut(QTextLayout& layout, int width) {
  layout.setTextOption(WrapOption());
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(width, 1));
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return height;
}

int OneLineHeight(const QFont& font) {
  QTextLayout layout(u"Xg"_qs, font);
  return static_cast<int>(std::ceil(LayOut(layout, 1000)));
}

// A row partly below the bottom of the view is not shown: the list shows
// whole rows. The top row is, however tall, or a row taller than the view
// would never be.
bool PartlyBelow(QRect row, const QAbstractItemView& view) {
  return row.top() > 0 && row.bottom() >= view.viewport()->height();
}

// Where the icon and the text of a row stand.
struct RowGeometry {
  QRect icon;
  int textLeft = 0;
  int textWidth = 0;
};

RowGeometry Geometry(const QStyleOptionViewItem& option, QRect row) {
  const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
  RowGeometry geometry;
  int left = row.left() + margin;
  if (!option.icon.isNull()) {
    geometry.icon = QRect(QPoint(left, row.top() + kRowPadding), option.decorationSize);
    left = geometry.icon.right() + 1 + 2 * margin;
  }
  geometry.textLeft = left;
  geometry.textWidth = row.right() + 1 - margin - left;
  return geometry;
}

// Draws a finding's row with its text wrapped as WrappedLines wraps it; the
// styles' own item drawing leaves a word wider than the row unbroken.
class FindingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant fixed = index.data(Qt::SizeHintRole);
    if (fixed.isValid()) return fixed.toSize();
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(item.widget);
    const int width = view ? view->viewport()->width() : item.rect.width();
    const RowGeometry geometry = Geometry(item, QRect(0, 0, width, 1));
    QTextLayout layout(item.text, item.font);
    const int text = static_cast<int>(std::ceil(LayOut(layout, geometry.textWidth)));
    const int icon = item.icon.isNull() ? 0 : item.decorationSize.height();
    return QSize(width, std::max({text, icon, OneLineHeight(item.font)}) + 2 * kRowPadding);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(item.widget);
    if (view && PartlyBelow(item.rect, *view)) return;
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();

    QStyleOptionViewItem panel(item);
    panel.text.clear();
    panel.icon = QIcon();
    panel.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, item.widget);

    const bool enabled = item.state & QStyle::State_Enabled;
    const bool selected = item.state & QStyle::State_Selected;
    const RowGeometry geometry = Geometry(item, item.rect);
    if (!item.icon.isNull()) {
      item.icon.paint(painter, geometry.icon, Qt::AlignCenter,
                      !enabled   ? QIcon::Disabled
                      : selected ? QIcon::Selected
                                 : QIcon::Normal);
    }
    QPalette::ColorGroup group = QPalette::Disabled;
    if (enabled) group = item.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
    painter->save();
    painter->setPen(
        item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    QTextLayout layout(item.text, item.font);
    LayOut(layout, geometry.textWidth);
    layout.draw(painter, QPointF(geometry.textLeft, item.rect.top() + kRowPadding));
    painter->restore();

    if (item.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(item);
      focus.rect = item.rect;
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      focus.backgroundColor =
          item.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, item.widget);
    }
  }
};

// The list of findings: rows partly below its bottom are neither drawn nor
// clicked.
class FindingsList : public QListWidget {
 public:
  using QListWidget::QListWidget;

  QModelIndex indexAt(const QPoint& point) const override {
    const QModelIndex index = QListWidget::indexAt(point);
    if (index.isValid() && PartlyBelow(visualRect(index), *this)) return {};
    return index;
  }
};

FindingsPanel::Target TargetOf(Subject subject) {
  switch (subject) {
    case Subject::kProtocol:
      return FindingsPanel::Target::kProtocol;
    case Subject::kTaskList:
      return FindingsPanel::Target::kTasks;
    case Subject::kStartTime:
      return FindingsPanel::Target::kStartTime;
    case Subject::kPhantoms:
      return FindingsPanel::Target::kPhantoms;
  }
  return FindingsPanel::Target::kNone;
}

FindingsPanel::Entry EntryOf(const Finding& finding) {
  FindingsPanel::Entry entry;
  entry.error = finding.severity() == Severity::kError;
  entry.target = TargetOf(finding.subject);
  if (finding.line) entry.line = static_cast<int>(*finding.line);
  entry.column = static_cast<int>(finding.column);
  entry.text = EntryText(finding);
  return entry;
}

// Whether the finding's column names a character of its line worth
// underlining; a repeated line's names only where the line starts.
bool NamesCharacter(const Finding& finding) {
  return finding.line && finding.column > 0 && finding.kind != FindingKind::kRepeatedLine;
}

}  // namespace

QString EntryText(const Finding& finding) {
  QString text = FromCp1251(finding.Text());
  if (finding.subject == Subject::kProtocol && finding.line &&
      finding.severity() != Severity::kError && finding.kind != FindingKind::kRepeatedLine) {
    text = texts::OnLine(static_cast<qsizetype>(*finding.line), text);
  }
  return text;
}

QStringList WrappedLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  LayOut(layout, width);
  QStringList lines;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    lines << text.mid(line.textStart(), line.textLength());
  }
  return lines;
}

// A byte order mark first, so that every editor, Notepad of Windows 10
// among them, reads the file as UTF-8.
FindingsText::FindingsText() : bytes_("\xef\xbb\xbf") {}

void FindingsText::AddLine(const QString& text) {
  bytes_ += text.toUtf8();
  bytes_ += "\r\n";
}

FindingsPanel::FindingsPanel(QWidget* parent)
    : QWidget(parent), statusLine_(new QLabel(this)), list_(new FindingsList(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  statusLine_->setTextFormat(Qt::PlainText);
  statusLine_->setObjectName(u"FindingsStatus"_qs);
  list_->setObjectName(u"Findings"_qs);
  list_->setItemDelegate(new FindingDelegate(list_));
  // Long findings wrap inside the list's width: nothing to scroll sideways.
  list_->setWordWrap(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scrolled a row at a time, so that the top row is always whole.
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Icons as high as a line of text: more findings in sight.
  list_->setIconSize(QSize(16, 16));
  list_->setResizeMode(QListView::Adjust);
  list_->setUniformItemSizes(false);
  layout->addWidget(statusLine_);
  layout->addWidget(list_);
  layout->addStretch(1);
  connect(list_, &QListWidget::itemActivated, this, &FindingsPanel::Choose);
  // A click on the row of more findings is no request to save them (where a
  // click also activates, it would ask twice): its button, or Enter, is.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (item->data(kRowRole).toInt() != kMoreRow) Choose(item);
  });
  FitList();
}

void FindingsPanel::Track(Memo* protocol, Memo* phantoms) {
  protocol_ = protocol;
  phantoms_ = phantoms;
  for (Memo* memo : {protocol, phantoms}) {
    connect(memo->document(), &QTextDocument::contentsChange, this,
            [this, memo](int, int removed, int added) {
              if (removed > 0 || added > 0) Edited(memo);
            });
  }
}

void FindingsPanel::Show(const QString& status, const ShownFindings& found, Checked checked) {
  entries_.clear();
  // The lines with findings in the protocol and in the phantoms.
  std::vector<Memo::LineMark> marks[2];
  for (const Finding& finding : found.Listed()) {
    entries_.push_back(EntryOf(finding));
    const bool inMemo =
        finding.subject == Subject::kProtocol || finding.subject == Subject::kPhantoms;
    if (inMemo && finding.line) {
      marks[finding.subject == Subject::kPhantoms].push_back(
          {static_cast<int>(*finding.line), finding.severity() == Severity::kError,
           NamesCharacter(finding) ? static_cast<int>(finding.column) : 0});
    }
  }
  runCount_ = entries_.size();
  for (const Finding& finding : found.Own()) entries_.push_back(EntryOf(finding));
  ownCount_ = entries_.size() - runCount_;
  more_ = found.More();
  showsProtocolCheck_ = checked == Checked::kProtocol;
  protocolChanged_ = false;
  Anchor(protocol_, Target::kProtocol, 0);
  Anchor(phantoms_, Target::kPhantoms, 0);

  Memo* const memos[2] = {protocol_, phantoms_};
  for (int m = 0; m < 2; ++m) {
    // A line with an error is marked as one, whatever else was found on it;
    // the character underlined is the first finding's that names one.
    std::stable_sort(marks[m].begin(), marks[m].end(), [](const auto& a, const auto& b) {
      return a.line != b.line ? a.line < b.line : a.error > b.error;
    });
    std::vector<Memo::LineMark> lineMarks;
    for (const Memo::LineMark& mark : marks[m]) {
      if (!lineMarks.empty() && lineMarks.back().line == mark.line) {
        if (lineMarks.back().column == 0) lineMarks.back().column = mark.column;
        continue;
      }
      lineMarks.push_back(mark);
    }
    if (memos[m]) memos[m]->MarkLines(lineMarks);
  }

  status_ = status;
  FitStatus();
  Relist();
}

void FindingsPanel::ShowSaved(const QString& status, std::vector<Entry> saved) {
  entries_.resize(runCount_ + ownCount_);
  const std::size_t from = entries_.size();
  for (Entry& entry : saved) entries_.push_back(std::move(entry));
  Anchor(phantoms_, Target::kPhantoms, from);
  status_ = status;
  FitStatus();
  Relist();
}

void FindingsPanel::ShowStatus(const QString& status) {
  status_ = status;
  FitStatus();
}

QStringList FindingsPanel::TextsAfterRun() const {
  QStringList texts;
  for (std::size_t i = runCount_; i < entries_.size(); ++i) texts << entries_[i].text;
  return texts;
}

// The entries from `from` on whose lines are in `memo` get anchors there,
// found in one walk.
void FindingsPanel::Anchor(Memo* memo, Target target, std::size_t from) {
  if (!memo) return;
  std::vector<std::pair<int, std::size_t>> lines;
  for (std::size_t i = from; i < entries_.size(); ++i) {
    if (entries_[i].target == target && entries_[i].line) lines.emplace_back(*entries_[i].line, i);
  }
  std::sort(lines.begin(), lines.end());
  std::vector<int> indices;
  for (const auto& [line, entry] : lines) {
    if (indices.empty() || indices.back() != line) indices.push_back(line);
  }
  const std::vector<Memo::LineAnchor> anchors = memo->Anchors(indices);
  std::size_t next = 0;
  for (const auto& [line, entry] : lines) {
    while (next < indices.size() && indices[next] < line) ++next;
    if (next < anchors.size()) entries_[entry].anchor = anchors[next];
    // A line past the end of the text is no longer there to go to.
    else entries_[entry].stale = true;
  }
}

QListWidgetItem* FindingsPanel::AddItem(const QString& text, int role) {
  auto* item = new QListWidgetItem(text, list_);
  item->setData(kRowRole, role);
  item->setToolTip(text);
  return item;
}

QListWidgetItem* FindingsPanel::NoticeItem() {
  auto* notice = new QListWidgetItem(texts::ProtocolChanged());
  notice->setData(kRowRole, kNotice);
  notice->setToolTip(notice->text());
  notice->setFlags(Qt::ItemIsEnabled);
  QFont italic = list_->font();
  italic.setItalic(true);
  notice->setFont(italic);
  return notice;
}

// A row of its own, with no icon: it is no finding, and the button beside it
// (or Enter on it) saves them all.
void FindingsPanel::AddMoreRow() {
  QListWidgetItem* more = AddItem(texts::MoreFindings(static_cast<qsizetype>(more_)), kMoreRow);
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 2, 0);
  row->addStretch(1);
  saveList_ = new QToolButton;
  saveList_->setObjectName(u"SaveFindingsList"_qs);
  saveList_->setText(texts::SaveWholeList());
  saveList_->setAutoRaise(true);
  // Enter on the row does the same; the list keeps the keyboard.
  saveList_->setFocusPolicy(Qt::NoFocus);
  connect(saveList_, &QToolButton::clicked, this, &FindingsPanel::wholeListWanted);
  row->addWidget(saveList_);
  const int height = std::max(saveList_->sizeHint().height(), OneLineHeight(list_->font()));
  more->setSizeHint(QSize(0, height + 2 * kRowPadding));
  list_->setItemWidget(more, holder);
}

void FindingsPanel::Relist() {
  list_->clear();
  saveList_ = nullptr;
  if (protocolChanged_) list_->addItem(NoticeItem());
  const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i == runCount_ && more_ > 0) AddMoreRow();
    QListWidgetItem* item = AddItem(entries_[i].text, static_cast<int>(i));
    item->setIcon(entries_[i].error ? error : warning);
    if (entries_[i].stale) SetStale(i, true);
  }
  if (entries_.size() == runCount_ && more_ > 0) AddMoreRow();
}

// A stale entry's row is struck out and greyed: it no longer leads
// anywhere. Undo of the edit brings it back.
void FindingsPanel::SetStale(std::size_t index, bool stale) {
  entries_[index].stale = stale;
  for (int row = 0; row < list_->count(); ++row) {
    QListWidgetItem* item = list_->item(row);
    if (item->data(kRowRole).toInt() != static_cast<int>(index)) continue;
    const Qt::ItemFlags leads = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    item->setFlags(stale ? item->flags() & ~leads : item->flags() | leads);
    QFont font = list_->font();
    font.setStrikeOut(stale);
    item->setFont(font);
    return;
  }
}

void FindingsPanel::Edited(const Memo* memo) {
  const Target target = memo == protocol_ ? Target::kProtocol : Target::kPhantoms;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (entry.target != target || !entry.line) continue;
    const bool stale = !entry.anchor || !entry.anchor->Holds();
    if (stale != entry.stale) SetStale(i, stale);
  }
  if (memo == protocol_ && showsProtocolCheck_ && !protocolChanged_) {
    protocolChanged_ = true;
    // The current row, if any, moves down with its item.
    list_->insertItem(0, NoticeItem());
  }
}

bool FindingsPanel::Leads(int row) const {
  const int index = list_->item(row)->data(kRowRole).toInt();
  return index >= 0 && !entries_[static_cast<std::size_t>(index)].stale;
}

void FindingsPanel::Step(int step) {
  const int count = list_->count();
  if (count == 0) return;
  const int current = list_->currentRow();
  int next = current;
  for (int tried = 0; tried < count; ++tried) {
    if (next < 0) next = step > 0 ? 0 : count - 1;
    else next = ((next + step) % count + count) % count;
    if (!Leads(next)) continue;
    list_->setCurrentRow(next);
    Choose(list_->item(next));
    return;
  }
}

void FindingsPanel::Choose(QListWidgetItem* item) {
  if (!item) return;
  list_->scrollToItem(item);
  const int index = item->data(kRowRole).toInt();
  if (index == kMoreRow) {
    emit wholeListWanted();
    return;
  }
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  if (entry.stale) return;
  emit chosen(entry);
}

void FindingsPanel::FitStatus() {
  // A file name in the middle is what is cut, so that the start (what was
  // done) and the end (the companion's name) stay in sight; the whole text
  // is its tooltip and what a screen reader says.
  const int width = statusLine_->contentsRect().width();
  const QString shown =
      statusLine_->fontMetrics().elidedText(status_, Qt::ElideMiddle, std::max(width, 1));
  statusLine_->setText(shown);
  statusLine_->setToolTip(shown == status_ ? QString() : status_);
  statusLine_->setAccessibleName(status_);
}

void FindingsPanel::FitList() {
  const int frame = 2 * list_->frameWidth();
  const int row =
      std::max(list_->iconSize().height(), OneLineHeight(list_->font())) + 2 * kRowPadding;
  const int room = height() - statusLine_->sizeHint().height() - layout()->spacing() - frame;
  const int rows = std::max(1, room / row);
  list_->setFixedHeight(frame + rows * row);
}

void FindingsPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitList();
  FitStatus();
}

void FindingsPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    FitList();
    FitStatus();
  }
}

}  // namespace wraithen
