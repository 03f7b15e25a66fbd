#include "window/frame.h"

namespace wraithen {

bool IsPlausibleFrame(QMargins frame, QSize size) {
  return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
         frame.left() + frame.right() < size.width() / 2 &&
         frame.top() + frame.bottom() < size.height() / 2;
}

bool MayBringFrame(QEvent::Type type) {
  switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::UpdateRequest:
    case QEvent::WindowActivate:
      return true;
    default:
      return false;
  }
}

}  // namespace wraithen
