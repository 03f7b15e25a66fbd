// What the window system tells of the frame around a top-level window: it is
// known only after the window is shown, at a moment that differs from one
// window system to the next.
#pragma once

#include <QEvent>
#include <QMargins>
#include <QRect>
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

// The outer place and size for a window that wants the outer rectangle
// `wanted` on a screen whose usable area is `available`: `wanted` where it
// fits; else moved just far enough to lie inside (up and left, when it runs
// over the right or the bottom), and cut to the usable area where it is larger.
QRect PlaceWithin(QRect wanted, QRect available);

}  // namespace wraithen
