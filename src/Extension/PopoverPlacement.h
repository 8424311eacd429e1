#pragma once

#include <QRect>
#include <QSize>

// Where a pop-over of `size` goes for an anchor rectangle, both in the coordinates of `bounds`
// (the screen's available area, or the window a pop-over is drawn into). Below the anchor,
// `gap` apart and centred on it; above it when only there it fits; always moved inside
// `bounds` (its top-left corner wins when the pop-over is larger than the bounds).
QRect popoverFrame(const QRect& anchor, const QSize& size, const QRect& bounds, int gap);
