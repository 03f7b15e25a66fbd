// What the window system tells of the frame around a top-level window: it is
// known only after the window is shown, at a moment that differs from one
// window system to the next.
#pragma once

#include <QEvent>
#include <QMargins>
#include <QSize>

namespace wraithen {

// Whether `frame`, reported around a window of `size`, can be its frame.
// While the window system is still working a frame out, it measures against a
// size or place that the window has already left, and gives negative widths
// or widths beyond any frame's.
bool IsPlausibleFrame(QMargins frame, QSize size);

// Whether an event of `type` may come once a shown window has been framed
// anew, so that its frame is worth reading again.
bool MayBringFrame(QEvent::Type type);

}  // namespace wraithen
