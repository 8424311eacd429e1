/*
 * Draws a small star as a two-state button, filled when on and outlined when off. The checked flag
 * of QPushButton is the only state, and both clicks and callers change it through setState, so the
 * tool tip keeps in step with the star.
 */
#include "VKLSpaceSquarePathFavoriteButton.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

QPainterPath starPath(const QRectF& box)
{
    QPainterPath path;
    const QPointF centre = box.center();
    const double outer = std::min(box.width(), box.height()) / 2;
    const double inner = outer * 0.45;
    // Ten corners, 36 degrees apart, alternate between the outer and inner radius. The start at
    // -90 degrees is the top, as y grows downwards: for a 13 by 13 box centred on (8, 8), corner 0
    // is at (8, 1.5).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

VKLSpaceSquarePathFavoriteButton::VKLSpaceSquarePathFavoriteButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(16, 16);
    // Gives the button its first tool tip.
    setState(false);
}

void VKLSpaceSquarePathFavoriteButton::setState(bool on)
{
    setChecked(on);
    setToolTip(on ? QCoreApplication::translate("VKLSpaceSquarePathView", "Remove the Bookmark")
                  : QCoreApplication::translate("VKLSpaceSquarePathView", "Add a bookmark"));
}

// The base class isn't called, so no button frame or pressed look appears. The inset of 1.5 leaves
// room for the outline's width.
void VKLSpaceSquarePathFavoriteButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath star = starPath(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    const QColor colour = palette().color(QPalette::PlaceholderText);
    if (state()) {
        painter.fillPath(star, QColor(0xF5, 0xB7, 0x00));
    } else {
        painter.setPen(QPen(colour, 1.2));
        painter.drawPath(star);
    }
}

// Qt calls this on a click before it emits clicked(), so a handler already sees the new state.
void VKLSpaceSquarePathFavoriteButton::nextCheckState()
{
    setState(!state());
}
