// Whether the window's captions show whole: each group box title, list item
// and button text against the room the style gives it to be drawn in; and
// whether a caption strip draws anything beside its title.
#pragma once

#include <QDebug>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include <vector>

namespace wraithen::test {

// The style options that the controls paint their texts with.
struct ButtonOption : QPushButton {
  static QStyleOptionButton Of(const QPushButton& button) {
    QStyleOptionButton option;
    (button.*(&ButtonOption::initStyleOption))(&option);
    return option;
  }
};
struct GroupBoxOption : QGroupBox {
  static QStyleOptionGroupBox Of(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    (box.*(&GroupBoxOption::initStyleOption))(&option);
    return option;
  }
};
struct ItemOption : QListView {
  static QStyleOptionViewItem Of(const QListWidget& list, int row) {
    QStyleOptionViewItem option;
    (list.*(&ItemOption::initViewItemOption))(&option);
    option.rect = list.visualItemRect(list.item(row));
    option.text = list.item(row)->text();
    option.features |= QStyleOptionViewItem::HasDisplay;
    return option;
  }
};

struct Caption {
  QString control;  // object name, and the row for a list item
  QString text;
  QSize needed;  // the text's size in the control's font
  QRect room;    // where the style draws it, within what the control shows

  bool Whole() const {
    return !text.isEmpty() && needed.width() <= room.width() && needed.height() <= room.height();
  }
  QString Describe() const {
    return u"%1 \"%2\" needs %3 x %4 in %5 x %6"_qs.arg(control, text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
  }
};

// Every group box title, list item and push button text inside `window`.
inline std::vector<Caption> Captions(const QWidget& window) {
  std::vector<Caption> captions;
  const auto add = [&](const QWidget& control, const QString& name, const QString& text,
                       QRect room) {
    captions.push_back(
        {name, text, QFontMetrics(control.font()).size(Qt::TextShowMnemonic, text), room});
  };
  for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
    // The style sizes the label to its text; only what lies within the box
    // is drawn.
    const QStyleOptionGroupBox option = GroupBoxOption::Of(*box);
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    add(*box, box->objectName(), box->title(), label.intersected(box->rect()));
  }
  for (const QPushButton* button : window.findChildren<QPushButton*>()) {
    const QStyleOptionButton option = ButtonOption::Of(*button);
    add(*button, button->objectName(), button->text(),
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
  }
  for (const QListWidget* list : window.findChildren<QListWidget*>()) {
    for (int row = 0; row < list->count(); ++row) {
      const QStyleOptionViewItem option = ItemOption::Of(*list, row);
      // The text is drawn inside the item's text rectangle less a margin on
      // either side, and elided when it is wider.
      const int margin =
          list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, list) + 1;
      const QRect text = list->style()
                             ->subElementRect(QStyle::SE_ItemViewItemText, &option, list)
                             .adjusted(margin, 0, -margin, 0);
      add(*list, list->objectName() + u" "_qs + QString::number(row), option.text,
          text.intersected(list->viewport()->rect()));
    }
  }
  return captions;
}

// What a caption strip draws outside its title, described; empty when it
// draws nothing there (no stub of a frame at either end).
inline QString DrawnBesideTitle(QGroupBox& box) {
  const QStyleOptionGroupBox option = GroupBoxOption::Of(box);
  const QRect title =
      box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
  const QImage image = box.grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  const QRect scaledTitle =
      QRectF(QPointF(title.topLeft()) * ratio, QSizeF(title.size()) * ratio).toAlignedRect();
  const QRgb background = box.palette().color(box.backgroundRole()).rgb();
  QRect drawn;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!scaledTitle.contains(x, y) && image.pixel(x, y) != background) {
        drawn |= QRect(x, y, 1, 1);
      }
    }
  }
  if (drawn.isNull()) return {};
  return box.objectName() + u" draws at "_qs + QDebug::toString(drawn) +
         u" outside its title at "_qs + QDebug::toString(scaledTitle);
}

}  // namespace wraithen::test
