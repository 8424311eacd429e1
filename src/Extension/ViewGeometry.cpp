/*
 * Computes divider choices, pane sizes and edge tests from plain numbers. The edge tests send
 * their doubles through wholePoints, which yields nothing for a value it cannot convert, and
 * sameWholePoints then answers false, even when both sides are missing.
 */
#include "ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::optional<qint64> wholePoints(double value)
{
    // 2^63 is the first double past the range; anything from there on would not convert.
    constexpr double kLimit = 9223372036854775808.0;
    // The lower end is itself allowed, since -2^63 fits a qint64.
    if (!std::isfinite(value) || std::trunc(value) >= kLimit || std::trunc(value) < -kLimit)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(value));
}

bool sameWholePoints(std::optional<qint64> a, std::optional<qint64> b)
{
    return a && b && *a == *b;
}

} // namespace

int dividerIndexNearest(const QList<double>& subviewStarts, double coordinate, double limit)
{
    double best = limit;
    int nearest = 0;
    for (int i = 0; i < subviewStarts.size(); ++i) {
        const double distance = std::abs(coordinate - subviewStarts[i]);
        if (best > distance)
            nearest = i;
        best = std::min(best, distance);
    }
    // With starts 0, 100, 200, coordinate 190 and limit 300, subview 2 is nearest and divider 1 is
    // returned.
    return std::max(nearest - 1, 0);
}

QList<int> sizesWithSubviewSize(QList<int> sizes, int size, int index)
{
    if (sizes.size() < 2 || index < 0 || index >= sizes.size())
        return sizes;
    const int neighbour = index == sizes.size() - 1 ? index - 1 : index + 1;
    // The sum is kept: 100, 200, 300 with size 250 at index 1 becomes 100, 250, 250. It must not
    // be negative, as clamp needs ordered bounds.
    const int both = sizes[index] + sizes[neighbour];
    sizes[index] = std::clamp(size, 0, both);
    sizes[neighbour] = both - sizes[index];
    return sizes;
}

bool reachesRightEdge(const QRectF& frame, const QRectF& rect)
{
    const auto x = wholePoints(rect.x());
    const auto width = wholePoints(rect.width());
    qint64 right = 0;
    // The checked addition makes a sum beyond 64 bits a mismatch instead of undefined behaviour.
    if (!x || !width || __builtin_add_overflow(*x, *width, &right))
        return false;
    return sameWholePoints(right, wholePoints(frame.width()));
}

bool matchesHeight(const QRectF& frame, double length)
{
    return sameWholePoints(wholePoints(length), wholePoints(frame.height()));
}

bool rectMatchesHeight(const QRectF& rect)
{
    return sameWholePoints(wholePoints(rect.y()), wholePoints(rect.height()));
}
