// The list of competition types. It behaves like a single-choice list box:
// nothing is chosen until the operator chooses, and from then on exactly one
// item is, whatever is pressed or asked for.
#pragma once

#include <QListWidget>

namespace wraithen {

class TypeList : public QListWidget {
  Q_OBJECT

 public:
  explicit TypeList(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace wraithen
