#include "Extension/PopoverPlacement.h"

#include "Support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

TEST(PopoverPlacementTest, BelowTheAnchorAndInsideTheBounds)
{
    const QRect screen(0, 0, 1000, 800);
    const struct {
        QRect anchor;
        QSize size;
        QRect expected;
    } cases[] = {
        // Centred below, 4 apart.
        {{400, 100, 100, 20}, {200, 100}, {350, 124, 200, 100}},
        // Near the left and right edges: moved in, still below.
        {{0, 100, 40, 20}, {200, 100}, {0, 124, 200, 100}},
        {{980, 100, 20, 20}, {200, 100}, {800, 124, 200, 100}},
        // No room below: above the anchor.
        {{400, 740, 100, 20}, {200, 100}, {350, 636, 200, 100}},
        // No room below or above: as low as fits.
        {{400, 50, 100, 20}, {200, 790}, {350, 10, 200, 790}},
        // Larger than the screen: its top-left corner stays on screen.
        {{400, 100, 100, 20}, {1200, 900}, {0, 0, 1200, 900}},
        // An anchor beyond the screen still gives a frame on it.
        {{-300, -50, 100, 20}, {200, 100}, {0, 0, 200, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(popoverFrame(c.anchor, c.size, screen, 4), c.expected) << c.anchor.x();
}

TEST(PopoverPlacementTest, BoundsNeedNotStartAtZero)
{
    const QRect secondScreen(1920, 24, 1280, 1000);
    EXPECT_EQ(popoverFrame({1900, 30, 40, 20}, {300, 200}, secondScreen, 0),
              QRect(1920, 50, 300, 200));
}

} // namespace
