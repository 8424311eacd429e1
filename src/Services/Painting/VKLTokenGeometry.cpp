/*
 * Works out the outline, text area and colours of one capsule-shaped token and paints it. The
 * functions keep no state: paint() shrinks the frame, takes the outline from tokenPath() and the
 * fill from fillColor(), then draws the elided title inside titleRect(). drawingMode() and
 * joinStyle() turn selection state into values that fit the fields of Paint, and cellSize() gives
 * a frame size in which the title fits whole.
 */
#include "VKLTokenGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace VKLTokenGeometry {

QSizeF cellSize(QSizeF titleSize)
{
    // A title of 40 x 15 gives 55 x 16. paint() takes the line margins off again, leaving a height
    // of 15, and titleRect() then insets 7.5 on each side, which returns the full 40 for the text.
    const double width = titleSize.width() + 2 * titleMargin + titleSize.height();
    const double height = titleSize.height() + 2 * lineMargin;
    return QSizeF(std::ceil(width), std::ceil(height));
}

QRectF titleRect(const QRectF& bounds)
{
    const double height = bounds.height();
    // The lower limit keeps the text width from going negative: in bounds narrower than their
    // height it comes out as 0.
    const double width = std::max(2 * titleMargin + height, bounds.width());
    const double inset = titleMargin + height / 2;
    return QRectF(bounds.x() + inset, bounds.y(), width - 2 * inset, height);
}

QPainterPath tokenPath(const QRectF& bounds, int joinStyle)
{
    const double x = bounds.x(), y = bounds.y(), height = bounds.height();
    const double radius = height / 2;
    // At this least width, left and right coincide and the two round ends meet; anything narrower
    // would make them cross.
    const double width = std::max(2 * tokenMargin + height, bounds.width());
    const double left = x + tokenMargin + radius;
    const double right = x + width - tokenMargin - radius;
    QPainterPath path;
    path.moveTo(left, y);
    if (joinStyle & joinLeft) {
        path.lineTo(x, y);
        path.lineTo(x, y + height);
        path.lineTo(left, y + height);
    } else {
        // Qt counts angles anticlockwise from three o'clock, so this runs from the top through the
        // left to the bottom. The right end goes on from the bottom (270) back to the top.
        path.arcTo(QRectF(left - radius, y, 2 * radius, height), 90, 180);
    }
    path.lineTo(right, y + height);
    if (joinStyle & joinRight) {
        path.lineTo(x + width, y + height);
        path.lineTo(x + width, y);
        path.lineTo(right, y);
    } else {
        path.arcTo(QRectF(right - radius, y, 2 * radius, height), 270, 180);
    }
    path.closeSubpath();
    return path;
}

DrawingMode drawingMode(bool highlighted, bool selected, bool windowActive)
{
    if (!windowActive)
        return DrawingMode::normal;
    if (selected)
        return DrawingMode::selected;
    return highlighted ? DrawingMode::highlighted : DrawingMode::normal;
}

int joinStyle(int index, int selectionStart, int selectionEnd, bool joinSelected)
{
    // For the selection [2, 5), token 2 gets joinRight, token 3 both bits and token 4 joinLeft. A
    // selection of one token gets no bits.
    if (!joinSelected || index < selectionStart || index >= selectionEnd)
        return 0;
    int bits = 0;
    if (selectionStart < index)
        bits |= joinLeft;
    if (selectionEnd > index + 1)
        bits |= joinRight;
    return bits;
}

std::optional<QColor> fillColor(const std::optional<QColor>& backdrop, DrawingMode mode)
{
    if (!backdrop)
        return std::nullopt;
    QColor color = *backdrop;
    // This replaces the backdrop's own alpha rather than scaling it, so a backdrop at 0.2 is also
    // drawn at 0.5.
    if (mode == DrawingMode::normal)
        color.setAlphaF(0.5);
    return color;
}

void paint(QPainter& painter, const QRectF& frame, const Paint& token)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = frame.adjusted(0, lineMargin, 0, -lineMargin);
    const QPainterPath path = tokenPath(bounds, token.joinStyle);
    if (const auto fill = fillColor(token.backdrop, token.mode)) {
        // The inner save and restore drop the clip before the title is drawn; intersecting keeps a
        // clip the caller has set.
        painter.save();
        painter.setClipPath(path, Qt::IntersectClip);
        painter.fillPath(path, *fill);
        // Only the inner half of the 2-point line survives the clip.
        painter.strokePath(path, QPen(*fill, 2));
        painter.restore();
    }
    QColor title = token.mode == DrawingMode::selected ? token.selectedTextColor : token.textColor;
    title.setAlphaF(token.titleAlpha == 0 ? 1.0 : token.titleAlpha);
    const QRectF textRect = titleRect(bounds);
    const QFontMetricsF metrics(token.font);
    painter.setFont(token.font);
    painter.setPen(title);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(token.title, Qt::ElideRight, textRect.width()));
    painter.restore();
}

} // namespace VKLTokenGeometry
