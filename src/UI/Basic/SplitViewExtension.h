#pragma once

class QMouseEvent;
class QSplitter;

// The index of the divider nearest to the pointer of a mouse event: the divider just before
// the pane whose leading edge is nearest (0 for the first pane). Divider i lies between pane i
// and pane i + 1 (QSplitter's handle i + 1).
int dividerIndex(const QSplitter& splitter, const QMouseEvent& event);

// Gives pane `index` the length `size` along the split axis by moving one divider: the one
// after it, or for the last pane the one before it. The neighbouring pane takes up the
// difference; the others keep their size.
void setSubviewSize(QSplitter& splitter, int size, int index);
