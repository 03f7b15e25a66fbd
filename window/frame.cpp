/*
 * Judges frame margins the window system reports, names the events after which a frame may be read
 * again, and fits a window's outer rectangle onto a screen's usable area.
 */
#include "window/frame.h"

#include <algorithm>

namespace wraithen {

bool IsPlausibleFrame(QMargins frame, QSize size) {
  // Each side must be non-negative, and both sides together under half the size: a window 800 wide
  // allows left plus right up to 399.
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

QRect PlaceWithin(QRect wanted, QRect available) {
  if (available.isEmpty()) return wanted;
  // Cutting the size first keeps each clamp's upper bound at or above its lower bound. With
  // available x 0 and width 1920, a wanted x of 1800 and width 400 gives x 1520.
  const QSize size = wanted.size().boundedTo(available.size());
  const int x =
      std::clamp(wanted.x(), available.x(), available.x() + available.width() - size.width());
  const int y =
      std::clamp(wanted.y(), available.y(), available.y() + available.height() - size.height());
  return {QPoint(x, y), size};
}

}  // namespace wraithen
