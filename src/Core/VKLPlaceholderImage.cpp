#include "VKLPlaceholderImage.h"

#include <QPainter>

namespace {

QImage drawPlaceholder()
{
    // A light rounded square on transparency: reads as "picture to come" on light and dark
    // backgrounds alike, and scales down to any cell size.
    constexpr int side = 128;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 160, 166, 160), 4));
    painter.setBrush(QColor(210, 210, 215, 110));
    painter.drawRoundedRect(QRectF(8, 8, side - 16, side - 16), 14, 14);
    return image;
}

} // namespace

const QImage& placeholderImage()
{
    static const QImage image = drawPlaceholder();
    return image;
}
