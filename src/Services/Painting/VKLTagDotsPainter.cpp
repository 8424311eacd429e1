#include "VKLTagDotsPainter.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// One dot with its ring, drawn once per colour, ring and pixel ratio: the icon view draws the
// same few dots for every visible item.
QImage dotImage(const QColor& color, const QColor& ring, qreal ratio)
{
    struct Key {
        QRgb color, ring;
        int ratio;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return qHashMulti(0, key.color, key.ring, key.ratio);
        }
    };
    static thread_local std::unordered_map<Key, QImage, KeyHash> cache;
    const Key key{color.rgba(), ring.rgba(), int(std::lround(ratio * 100))};
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    // The ring reaches one point beyond the dot on every side.
    const double side = VKLTagDotsPainter::dotSize + 2;
    QImage image(QSize(int(std::ceil(side * ratio)), int(std::ceil(side * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dot(1, 1, VKLTagDotsPainter::dotSize, VKLTagDotsPainter::dotSize);
    // The ring is a 2-point line centred on the circle: the fill then covers its inner half.
    painter.setPen(QPen(ring, 2));
    painter.drawEllipse(dot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(dot);
    painter.end();
    if (cache.size() > 256)
        cache.clear();
    cache.emplace(key, image);
    return image;
}

} // namespace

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
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The last dot first, so that the first ends on top.
    for (int i = shown - 1; i >= 0; --i) {
        const QPointF corner(origin.x() + dotStep * i - 1, origin.y() - 1);
        painter.drawImage(corner, dotImage(colors.at(i), ring, ratio));
    }
}
