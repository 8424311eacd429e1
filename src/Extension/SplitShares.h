#pragma once

#include <QList>

// The position (along the split axis, from the split view's start) for divider `divider` that
// gives a pane an equal share of the split view: the pane before the divider, or at the last
// divider the pane after it, which then gets the share less the divider's thickness. `sizes`
// are the panes' current sizes, `length` the split view's. Side by side the share is
// length / count; stacked, the dividers' thickness is taken off first. -1 without a divider.
int evenShareDividerPosition(const QList<int>& sizes, int length, int thickness, int divider,
                             bool sideBySide);
