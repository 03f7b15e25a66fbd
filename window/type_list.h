// The list of competition types. It behaves like a single-choice list box:
// nothing is chosen until the operator chooses, and from then on exactly one
// item is, whatever is pressed or asked for. The chosen item looks chosen
// whether the list has the focus or not.
#pragma once

#include <QListWidget>

namespace wraithen {

class TypeList : public QListWidget {
  Q_OBJECT

 public:
  explicit TypeList(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void KeepHighlight();
};

}  // namespace wraithen
