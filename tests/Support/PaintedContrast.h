#pragma once

#include "Extension/ColorContrast.h"

#include <QImage>
#include <QRect>
#include <algorithm>

namespace tarnix::test {

// The strongest contrast of a pixel in `area` of `image` against `reference`: how far the
// clearest part of a mark drawn there stands apart.
inline double strongestContrast(const QImage& image, const QRect& area, const QColor& reference)
{
    double strongest = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), reference));
    }
    return strongest;
}

// The weakest of the four sides of the one-pixel ring just inside `area`, each side taken at
// its strongest pixel: an edge is seen all round only when every side of it is.
inline double ringContrast(const QImage& image, const QRect& area, const QColor& reference)
{
    return std::min(
        {strongestContrast(image, QRect(area.left(), area.top(), area.width(), 1), reference),
         strongestContrast(image, QRect(area.left(), area.bottom(), area.width(), 1), reference),
         strongestContrast(image, QRect(area.left(), area.top(), 1, area.height()), reference),
         strongestContrast(image, QRect(area.right(), area.top(), 1, area.height()), reference)});
}

// What `widget` shows, one pixel a point.
template <class Widget> QImage paintedAtOnePixelAPoint(Widget& widget)
{
    QImage image = widget.grab().toImage();
    image.setDevicePixelRatio(1);
    return image.scaled(widget.size());
}

} // namespace tarnix::test
