#include "PopoverPlacement.h"

#include <algorithm>

namespace {

// `start` moved so that [start, start + length) lies in [low, high), or at `low` when it
// cannot.
int keptInside(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

QRect popoverFrame(const QRect& anchor, const QSize& size, const QRect& bounds, int gap)
{
    const int boundsEnd = bounds.y() + bounds.height();
    const int below = anchor.y() + anchor.height() + gap;
    const int above = anchor.y() - gap - size.height();
    int y = below;
    if (below + size.height() > boundsEnd && above >= bounds.y())
        y = above;
    const int x = anchor.x() + (anchor.width() - size.width()) / 2;
    return QRect(QPoint(keptInside(x, size.width(), bounds.x(), bounds.x() + bounds.width()),
                        keptInside(y, size.height(), bounds.y(), boundsEnd)),
                 size);
}
