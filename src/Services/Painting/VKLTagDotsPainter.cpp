#include "VKLTagDotsPainter.h"

#include <QPainter>
#include <algorithm>

int VKLTagDotsPainter::shownCount(qsizetype count)
{
    return int(std::clamp<qsizetype>(count, 0, maxDots));
}

QSize VKLTagDotsPainter::sizeHint(qsizetype count)
{
    const int shown = shownCount(count);
    const int steps = shown == 0 ? 0 : shown + 1;
    return QSize(int(dotStep) * steps + 2, 12);
}

double VKLTagDotsPainter::reserve(qsizetype count)
{
    const int shown = shownCount(count);
    return shown == 0 ? 0 : 12 + dotStep * (shown - 1);
}

void VKLTagDotsPainter::paint(QPainter& painter, QPointF origin, const QList<QColor>& colors,
                              const QColor& ring)
{
    const int shown = shownCount(colors.size());
    if (shown == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The last dot first, so that the first ends on top. The ring is a 2-point line centred on
    // the circle: the fill then covers its inner half.
    for (int i = shown - 1; i >= 0; --i) {
        const QRectF dot(origin.x() + dotStep * i, origin.y(), dotSize, dotSize);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.at(i));
        painter.drawEllipse(dot);
    }
    painter.restore();
}
