#pragma once

#include <QPainterPath>
#include <QRectF>
#include <optional>

// Outlines for drawing. Corners are named for a view whose y grows downwards: top left is
// (minX, minY).

// A rectangle with its own radius per corner; an absent radius gives a sharp corner, a present
// one is used as it is (0 included, not limited to the rectangle's size). The outline starts
// and ends at the middle of the top edge.
QPainterPath roundedRectPath(const QRectF& rect, std::optional<double> topLeftRadius,
                             std::optional<double> topRightRadius,
                             std::optional<double> bottomLeftRadius,
                             std::optional<double> bottomRightRadius);

// One outline around two stacked rectangles (the second begins where the first ends along y,
// as the two lines of a label do): outer corners rounded with `radius`, inner corners filled
// with a concave arc of the same radius. It fits when the second rectangle is wider than the
// first on both sides, or lies within the first's width on both sides.
QPainterPath twoRectOutlinePath(const QRectF& first, const QRectF& second, double radius);
