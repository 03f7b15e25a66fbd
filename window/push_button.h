// A push button that Enter and keypad Enter press when it has the focus, as
// Space does and as buttons do on Windows; Qt's own presses on Enter only in
// dialogs.
#pragma once

#include <QPushButton>

namespace wraithen {

class PushButton : public QPushButton {
  Q_OBJECT

 public:
  explicit PushButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace wraithen
