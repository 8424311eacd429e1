#pragma once

#include <QList>
#include <QRectF>

// The arithmetic of the view extensions (UI/Basic/ViewExtension.h, SplitViewExtension.h),
// kept apart from the widgets so it can be checked without a window. Coordinates run along the
// split axis: x for side-by-side panes, y for stacked ones.

// The divider just before the subview whose leading edge is nearest to `coordinate` (ties keep
// the earlier subview), 0 at least. `subviewStarts` are the leading edges in order; `limit` is
// the distance beyond which no subview counts as near (the split view's extent along the axis).
int dividerIndexNearest(const QList<double>& subviewStarts, double coordinate, double limit);

// The subview sizes after subview `index` got `size`: the neighbour after it (before it, for
// the last subview) gives or takes the difference, as when the divider between the two moves,
// and neither goes below 0. Without a divider, or for an index outside the list, the sizes
// stay.
QList<int> sizesWithSubviewSize(QList<int> sizes, int size, int index);

// Layout tests in whole points: every value is truncated toward zero first; values that are
// not finite or beyond 64 bits never match.
bool reachesRightEdge(const QRectF& frame, const QRectF& rect);
bool matchesHeight(const QRectF& frame, double length);
bool rectMatchesHeight(const QRectF& rect);
