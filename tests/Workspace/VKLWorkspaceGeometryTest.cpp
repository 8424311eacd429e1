#include "Workspace/VKLDividerSnapping.h"
#include "Workspace/VKLWindowPlacement.h"

#include <QRectF>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace VKLDividerSnapping;
using namespace VKLWindowPlacement;

TEST(VKLDividerSnappingTest, ADividerSnapsOnlyWithinTheStep)
{
    // layout_0, upper row of 1001 with a divider of 1: the lower row's left pane is 400 long.
    const std::vector<VKLSnapPane> panes{
        {false, true, 0}, {false, true, 0}, {false, false, 400}, {false, false, 600}};
    const std::vector<int> refs = references(panes, 1001, 2, 1);
    EXPECT_EQ(refs, (std::vector<int>{500, 500, 400, 600}));
    const struct {
        int dropped;
        int kept;
    } cases[] = {
        {405, 400}, // 5 away from the lower divider: onto it
        {415, 415}, // 15 away: stays
        {493, 500}, // near the even share
        {390, 390}, {396, 400}, {604, 600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snap(c.dropped, refs), c.kept) << c.dropped;
}

TEST(VKLDividerSnappingTest, ALaterReferenceWinsOnlyWhenStrictlyCloser)
{
    EXPECT_EQ(snap(100, {104, 96}), 104);
    EXPECT_EQ(snap(100, {104, 103}), 103);
    EXPECT_EQ(snap(100, {95, 110}), 95);
}

// Four panes side by side: snapping one child changes only its neighbour, so each divider ends
// at the sum of the sizes before it plus one thickness per divider, never more.
TEST(VKLDividerSnappingTest, SnappedSizesKeepTheUnsnappedDividersInPlace)
{
    const std::vector<int> refs{250, 250, 250, 250};
    const struct {
        QList<int> sizes;
        QList<int> snapped;
    } cases[] = {
        {{245, 255, 250, 247}, {250, 250, 250, 247}},
        {{100, 400, 243, 254}, {100, 400, 250, 247}},
        {{300, 200, 200, 297}, {300, 200, 200, 297}},
        {{258, 0, 500, 239}, {250, 8, 500, 239}},
    };
    for (const auto& c : cases) {
        const QList<int> result = snappedSizes(c.sizes, refs);
        EXPECT_EQ(result, c.snapped);
        int before = 0;
        for (int size : c.sizes)
            before += size;
        int after = 0;
        for (int size : result)
            after += size;
        EXPECT_EQ(after, before);
    }
}

TEST(VKLWindowPlacementTest, DefaultSizeFollowsTheScreen)
{
    EXPECT_EQ(defaultWindowSize(QRectF(0, 0, 1440, 875)), QSizeF(1080, 743.75));
    EXPECT_EQ(defaultWindowSize(QRectF(0, 0, 2560, 1415)), QSizeF(1280, 960));
    EXPECT_EQ(defaultWindowSize(std::nullopt), QSizeF(1280, 960));
}

TEST(VKLWindowPlacementTest, SavedFramesAreUsedOnlyWhenTheyFitTheirScreen)
{
    const QList<QRectF> screens{QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1280, 1024)};
    const struct {
        QRectF frame;
        bool usable;
    } cases[] = {
        {QRectF(100, 100, 418, 98), true},   {QRectF(100, 100, 417, 500), false},
        {QRectF(100, 100, 500, 97), false},  {QRectF(0, 0, 1921, 500), false},
        {QRectF(2000, 0, 1280, 1024), true}, {QRectF(2000, 0, 1300, 900), false},
        {QRectF(-5000, 0, 1900, 900), true}, // no screen holds its centre: the main one
    };
    for (const auto& c : cases)
        EXPECT_EQ(isFrameUsable(c.frame, screens), c.usable)
            << c.frame.x() << "," << c.frame.width();
    EXPECT_FALSE(isFrameUsable(QRectF(0, 0, 800, 600), {}));
}

// The cases of a 1920 × 1080 screen and an 800 × 600 window, in top-left coordinates.
TEST(VKLWindowPlacementTest, CascadeStepsAndWrapsAtTheScreenEdges)
{
    const QRectF screen(0, 0, 1920, 1080);
    const struct {
        QPointF from;
        QPointF to;
    } cases[] = {
        {{100, 430}, {120, 450}},
        {{100, 470}, {120, 40}},
        {{1200, 180}, {40, 40}},
        {{1100, 460}, {1120, 480}},
    };
    for (const auto& c : cases) {
        const QRectF placed = cascade(QRectF(c.from, QSizeF(800, 600)), screen);
        EXPECT_EQ(placed.topLeft(), c.to) << c.from.x() << "," << c.from.y();
        EXPECT_EQ(placed.size(), QSizeF(800, 600));
    }
}

// A window as big as the screen's area cascades into it, not past its edges.
TEST(VKLWindowPlacementTest, AFullSizeWindowCascadesInsideTheAvailableArea)
{
    const QRectF available(0, 28, 1280, 972); // a panel above
    const QRectF placed = cascade(QRectF(0, 28, 1280, 972), available);
    EXPECT_TRUE(available.contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    EXPECT_GE(placed.width(), 1200);
}

TEST(VKLWindowPlacementTest, FramesFitInsideTheAvailableArea)
{
    const QRectF available(0, 30, 1000, 970);
    const struct {
        QRectF frame;
        QRectF fitted;
    } cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}}, // inside already
        {{100, 5, 800, 600}, {100, 30, 800, 600}},    // title bar above the area
        {{0, 0, 1280, 960}, {0, 30, 1000, 960}},      // full-screen default size
        {{600, 700, 800, 600}, {200, 400, 800, 600}}, // past the right and bottom edges
        {{-50, 40, 2000, 2000}, {0, 30, 1000, 970}},  // bigger than the area
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitInside(c.frame, available), c.fitted)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width();
}

TEST(VKLWindowPlacementTest, PanesSortTopRowFirstThenLeftToRight)
{
    const struct {
        std::vector<std::pair<char, QPoint>> panes;
        std::string order;
    } cases[] = {
        {{{'c', {0, 300}}, {'b', {400, 0}}, {'a', {0, 0}}}, "abc"},
        {{{'b', {0, 500}}, {'a', {0, 0}}}, "ab"},
        // one column of two beside one full-height pane
        {{{'a', {0, 0}}, {'c', {0, 400}}, {'b', {500, 0}}}, "abc"},
        {{{'x', {10, 10}}, {'y', {10, 10}}}, "xy"},
    };
    for (const auto& c : cases) {
        auto panes = c.panes;
        sortByPosition(panes, [](const auto& pane) { return pane.second; });
        std::string order;
        for (const auto& pane : panes)
            order += pane.first;
        EXPECT_EQ(order, c.order);
    }
}

TEST(VKLWindowPlacementTest, MinimumSizeAndSidebarWidthBounds)
{
    EXPECT_EQ(mainViewMinimumSize(QSize(900, 500), false), QSize(401, 120));
    EXPECT_EQ(mainViewMinimumSize(QSize(300, 80), true), QSize(451, 80));
    EXPECT_EQ(mainViewMinimumSize(std::nullopt, true), QSize(151, 0));
    EXPECT_EQ(clampSidebarWidth(100), 150);
    EXPECT_EQ(clampSidebarWidth(220), 220);
    EXPECT_EQ(clampSidebarWidth(400), 300);
}

} // namespace
