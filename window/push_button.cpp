#include "window/push_button.h"

#include <QKeyEvent>

namespace wraithen {

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void PushButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // With Ctrl, Shift or Alt the key is not a plain Enter and goes on as before.
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QPushButton::keyPressEvent(event);
    return;
  }
  // A held key presses once, as Space does: Generate appends its lines anew
  // at every press.
  if (!event->isAutoRepeat()) click();
  event->accept();
}

}  // namespace wraithen
