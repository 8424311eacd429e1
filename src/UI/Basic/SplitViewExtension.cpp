/*
 * Collects pane positions and sizes from a QSplitter along its split axis and leaves the
 * arithmetic to the ViewGeometry functions.
 */
#include "SplitViewExtension.h"

#include "Extension/ViewGeometry.h"

#include <QMouseEvent>
#include <QSplitter>

int dividerIndex(const QSplitter& splitter, const QMouseEvent& event)
{
    const bool sideBySide = splitter.orientation() == Qt::Horizontal;
    // The event's own position is relative to the widget that received it, so the global one is
    // mapped to the splitter, whose coordinates the pane geometries use.
    const QPointF point = splitter.mapFromGlobal(event.globalPosition());
    QList<double> starts;
    for (int i = 0; i < splitter.count(); ++i) {
        const QRect frame = splitter.widget(i)->geometry();
        starts.append(sideBySide ? frame.x() : frame.y());
    }
    // Every pane within the splitter counts, also in a stack taller than it is wide.
    return dividerIndexNearest(starts, sideBySide ? point.x() : point.y(),
                               sideBySide ? splitter.width() : splitter.height());
}

void setSubviewSize(QSplitter& splitter, int size, int index)
{
    const QList<int> sizes = splitter.sizes();
    const QList<int> changed = sizesWithSubviewSize(sizes, size, index);
    // Unchanged sizes are not set again, which spares the splitter a needless layout.
    if (changed != sizes)
        splitter.setSizes(changed);
}
