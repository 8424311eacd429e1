/*
 * Builds closed outlines from straight lines and quarter circles, for a view whose y grows
 * downwards. Both outlines run clockwise on screen: from the top edge down the right side, along
 * the bottom and up the left. Each piece starts where the last one ended, so the order of the
 * calls makes the shape.
 */
#include "BezierPath.h"

#include <cmath>

namespace {

enum class Turn { counterClockwise, clockwise };

double degreesIn360(double angle)
{
    // fmod keeps the sign of its input: -270 stays -270 here and becomes 90 below.
    const double folded = std::fmod(angle, 360.0);
    return folded < 0 ? folded + 360.0 : folded;
}

// A circular arc from angle `from` to `to`, joined to the current point by a line. Angles are
// in degrees from the positive x axis towards the positive y axis; counter-clockwise means
// growing angles. Qt counts its angles the other way round (towards negative y), hence the
// negated angles.
void arc(QPainterPath& path, QPointF centre, double r, double from, double to,
         Turn turn = Turn::counterClockwise)
{
    // From 180 to -90 the difference -270 folds to a sweep of 90, so -90 and 270 serve equally as
    // the end. Clockwise from 180 to 90 gives -90. Equal angles give no sweep, not a full circle.
    const double sweep =
        turn == Turn::counterClockwise ? degreesIn360(to - from) : -degreesIn360(from - to);
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -from, -sweep);
}

} // namespace

QPainterPath roundedRectPath(const QRectF& rect, std::optional<double> topLeftRadius,
                             std::optional<double> topRightRadius,
                             std::optional<double> bottomLeftRadius,
                             std::optional<double> bottomRightRadius)
{
    const double minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    QPainterPath path;
    path.moveTo(rect.center().x(), minY);
    if (const auto r = topRightRadius) {
        // With maxX 100, minY 0 and a radius of 10, the line stops at (90, 0) and the arc around
        // (90, 10) ends at (100, 10), on the right edge.
        path.lineTo(maxX - *r, minY);
        arc(path, {maxX - *r, minY + *r}, *r, -90, 0);
    } else {
        path.lineTo(maxX, minY);
    }
    if (const auto r = bottomRightRadius) {
        path.lineTo(maxX, maxY - *r);
        arc(path, {maxX - *r, maxY - *r}, *r, 0, 90);
    } else {
        path.lineTo(maxX, maxY);
    }
    if (const auto r = bottomLeftRadius) {
        path.lineTo(minX + *r, maxY);
        arc(path, {minX + *r, maxY - *r}, *r, 90, 180);
    } else {
        path.lineTo(minX, maxY);
    }
    if (const auto r = topLeftRadius) {
        path.lineTo(minX, minY + *r);
        arc(path, {minX + *r, minY + *r}, *r, 180, -90);
    } else {
        path.lineTo(minX, minY);
    }
    // Draws the left part of the top edge, from the last corner back to the middle.
    path.closeSubpath();
    return path;
}

QPainterPath twoRectOutlinePath(const QRectF& a, const QRectF& b, double r)
{
    QPainterPath path;
    path.moveTo(a.right() - r, a.top());
    arc(path, {a.right() - r, a.top() + r}, r, -90, 0);
    path.lineTo(a.right(), a.bottom() - r);
    if (b.width() > a.width()) {
        // The concave arc is centred outside the first rectangle. With its right edge at 100, its
        // bottom at 40 and r 5, the arc around (105, 35) leads from (100, 35) to (105, 40), on the
        // second's top edge.
        arc(path, {a.right() + r, a.bottom() - r}, r, 180, 90, Turn::clockwise);
        path.lineTo(b.right() - r, b.top());
        arc(path, {b.right() - r, b.top() + r}, r, -90, 0);
        path.lineTo(b.right(), b.bottom() - r);
        arc(path, {b.right() - r, b.bottom() - r}, r, 0, 90);
        path.lineTo(b.left() + r, b.bottom());
        arc(path, {b.left() + r, b.bottom() - r}, r, 90, 180);
        path.lineTo(b.left(), b.top() + r);
        arc(path, {b.left() + r, b.top() + r}, r, 180, 270);
        path.lineTo(a.left() - r, a.bottom());
        arc(path, {a.left() - r, a.bottom() - r}, r, 90, 0, Turn::clockwise);
    } else {
        arc(path, {a.right() - r, a.bottom() - r}, r, 0, 90);
        path.lineTo(b.right() + r, b.top());
        // Here the arc is centred outside the second rectangle, just below the first: it leaves
        // the first's bottom edge and turns down into the second's right edge.
        arc(path, {b.right() + r, b.top() + r}, r, -90, 180, Turn::clockwise);
        path.lineTo(b.right(), b.bottom() - r);
        arc(path, {b.right() - r, b.bottom() - r}, r, 0, 90);
        path.lineTo(b.left() + r, b.bottom());
        arc(path, {b.left() + r, b.bottom() - r}, r, 90, 180);
        path.lineTo(b.left(), b.top() + r);
        arc(path, {b.left() - r, b.top() + r}, r, 0, -90, Turn::clockwise);
        path.lineTo(a.left() + r, a.bottom());
        arc(path, {a.left() + r, a.bottom() - r}, r, 90, 180);
    }
    path.lineTo(a.left(), a.top() + r);
    arc(path, {a.left() + r, a.top() + r}, r, 180, 270);
    // Adds the first rectangle's top edge, back to the starting point.
    path.closeSubpath();
    return path;
}
