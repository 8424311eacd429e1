/*
 * Checks geometry for split panes, layout rectangles and outlines with literal numbers. The pane
 * tests go from a pointer or a wanted size to a divider index or new sizes, the comparison tests
 * look at whole points only, and the outline tests build a path and probe it by its elements and
 * by containment. The tests share no state, so their order does not matter.
 */
#include "Extension/ViewGeometry.h"

#include "Extension/BezierPath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ViewGeometryTest, TheDividerBeforeTheNearestLeadingEdge)
{
    // Three panes 300 wide with dividers 1 thick: leading edges at 0, 301 and 602.
    const QList<double> starts{0, 301, 602};
    // 451 is 150 from the edge at 301 and 151 from 602, so it gets divider 0; 452 is nearer to 602
    // and gets divider 1. A pointer nearest to edge 0 also gets divider 0, as none lies before the
    // first pane, and 899 stays with divider 1 although the end at 900 is closer.
    const struct {
        double pointer;
        int divider;
    } cases[] = {{300.5, 0}, {5, 0}, {150, 0}, {451, 0}, {452, 1}, {600, 1}, {899, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(dividerIndexNearest(starts, c.pointer, 900), c.divider) << c.pointer;
    EXPECT_EQ(dividerIndexNearest({}, 10, 900), 0);
}

TEST(ViewGeometryTest, ASubviewGetsItsSizeFromItsNeighbour)
{
    // The sum is kept: 300 + 300 + 298 and 300 + 398 + 200 are both 898. The last pane trades with
    // the one before it, the others with the one after. An index without a pane, or a lone pane,
    // changes nothing.
    const struct {
        QList<int> sizes;
        int size;
        int index;
        QList<int> expected;
    } cases[] = {
        {{300, 300, 298}, 200, 2, {300, 398, 200}},
        {{300, 300, 298}, 200, 0, {200, 400, 298}},
        {{300, 300, 298}, 250, 1, {300, 250, 348}},
        // The third of four panes gets exactly its size.
        {{200, 200, 200, 197}, 150, 2, {200, 200, 150, 247}},
        // The neighbour can give no more than it has.
        {{300, 300, 298}, 900, 0, {600, 0, 298}},
        {{300, 300, 298}, -5, 0, {0, 600, 298}},
        {{300, 300, 298}, 100, 3, {300, 300, 298}},
        {{900}, 100, 0, {900}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizesWithSubviewSize(c.sizes, c.size, c.index), c.expected)
            << c.index << " -> " << c.size;
}

TEST(ViewGeometryTest, LayoutTestsCompareWholePoints)
{
    // Fractions are dropped, not rounded: the right edges 199.2 and 99.6 + 100.3 = 199.9 both
    // count as 199, while 200.9 counts as 200.
    EXPECT_TRUE(reachesRightEdge(QRectF(0, 0, 199.2, 50), QRectF(99.6, 0, 100.3, 10)));
    EXPECT_FALSE(reachesRightEdge(QRectF(0, 0, 200.9, 50), QRectF(99.6, 0, 100.3, 10)));
    EXPECT_TRUE(matchesHeight(QRectF(0, 0, 10, 40.9), 40.1));
    EXPECT_FALSE(matchesHeight(QRectF(0, 0, 10, 40.9), 39.9));
    // Here the rectangle's y is compared with its own height.
    EXPECT_TRUE(rectMatchesHeight(QRectF(3, 20.7, 5, 20.2)));
    EXPECT_FALSE(rectMatchesHeight(QRectF(3, 21, 5, 20.9)));

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values too large for an integer, or not finite, match nothing, not even themselves, since
    // converting them is undefined in C++. 9e18 fits in 64 bits, but the right edge at 1.8e19 does
    // not.
    EXPECT_FALSE(matchesHeight(QRectF(0, 0, 10, nan), nan));
    EXPECT_FALSE(rectMatchesHeight(QRectF(0, inf, 5, inf)));
    EXPECT_FALSE(reachesRightEdge(QRectF(0, 0, 1e300, 5), QRectF(9e18, 0, 9e18, 1)));
}

// Whether the outline passes exactly through the point (a line end or an arc end).
bool passesThrough(const QPainterPath& path, QPointF point)
{
    // Control points of curves are elements too and are compared like the ends; a point in the
    // middle of a line is not found.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        if (std::abs(p.x() - point.x()) < 1e-6 && std::abs(p.y() - point.y()) < 1e-6)
            return true;
    }
    return false;
}

TEST(ViewGeometryTest, RoundedRectangleWithoutRadiiIsThePlainRectangle)
{
    const QRectF r(10, 20, 100, 50);
    const QPainterPath path =
        roundedRectPath(r, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(path.elementCount(), 6);
    // The path starts and ends in the middle of the top edge, at 10 + 100 / 2 = 60, and visits the
    // corners clockwise from the top right.
    const QPointF expected[] = {{60, 20}, {110, 20}, {110, 70}, {10, 70}, {10, 20}, {60, 20}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), expected[i]) << i;
}

TEST(ViewGeometryTest, RoundedRectangleRoundsOnlyTheCornersWithARadius)
{
    const QRectF r(0, 0, 100, 50);
    const QPainterPath path = roundedRectPath(r, 10.0, std::nullopt, std::nullopt, 5.0);
    EXPECT_EQ(path.boundingRect(), r);
    // The point is about 12.7 from the arc's centre (10, 10), so it lies outside the radius of 10.
    EXPECT_FALSE(path.contains(QPointF(1, 1)));       // top left, radius 10
    EXPECT_TRUE(path.contains(QPointF(99, 1)));       // top right, sharp
    EXPECT_TRUE(path.contains(QPointF(1, 49)));       // bottom left, sharp
    EXPECT_FALSE(path.contains(QPointF(99.5, 49.5))); // bottom right, radius 5
    EXPECT_TRUE(passesThrough(path, {0, 10}));
    EXPECT_TRUE(passesThrough(path, {10, 0}));
    EXPECT_TRUE(passesThrough(path, {100, 45}));
    EXPECT_TRUE(passesThrough(path, {95, 50}));
}

TEST(ViewGeometryTest, TwoLineOutlineFollowsTheWiderOrTheNarrowerSecondLine)
{
    const double r = 4;
    const QRectF first(20, 0, 60, 20);
    // A wider second line: the outline steps out beside the first line's bottom corners.
    const QRectF wider(0, 20, 100, 20);
    // The first line spans 20 to 80, so the outline meets y = 20 at 84 and 16, and not at 76.
    const QPainterPath out = twoRectOutlinePath(first, wider, r);
    EXPECT_TRUE(passesThrough(out, {first.right() + r, first.bottom()}));
    EXPECT_TRUE(passesThrough(out, {first.left() - r, first.bottom()}));
    EXPECT_FALSE(passesThrough(out, {first.right() - r, first.bottom()}));
    EXPECT_TRUE(out.contains(QPointF(5, 30)));
    EXPECT_FALSE(out.contains(QPointF(5, 10)));

    // Equal widths take the narrower case: the first line's bottom corners are rounded.
    const QRectF equal(20, 20, 60, 20);
    const QPainterPath in = twoRectOutlinePath(first, equal, r);
    EXPECT_TRUE(passesThrough(in, {first.right() - r, first.bottom()}));
    EXPECT_TRUE(passesThrough(in, {first.left() + r, first.bottom()}));
    EXPECT_TRUE(in.contains(QPointF(50, 10)));
    EXPECT_TRUE(in.contains(QPointF(50, 30)));
}

} // namespace
