#include "Extension/SplitShares.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitSharesTest, AnEqualShareForThePaneAtTheDivider)
{
    const struct {
        QList<int> sizes;
        int length;
        int divider;
        bool sideBySide;
        int position;
    } cases[] = {
        // Two side by side, W = 600, 1 thick: left 300, right 299.
        {{100, 499}, 600, 0, true, 300},
        // Two stacked, H = 401: upper (H + 1) / 2 = 201, lower (H - 3) / 2 = 199.
        {{100, 300}, 401, 0, false, 201},
        // Three side by side, W = 900: the first divider gives the first pane 300 ...
        {{100, 500, 298}, 900, 0, true, 300},
        // ... the last divider leaves the last pane 300 less the divider.
        {{100, 500, 298}, 900, 1, true, 600},
        // Four stacked, H = 403: the second pane gets (403 - 3) / 4 = 100 after the first.
        {{50, 150, 100, 100}, 403, 1, false, 50 + 1 + 100},
        // No such divider.
        {{600}, 600, 0, true, -1},
        {{300, 299}, 600, 1, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evenShareDividerPosition(c.sizes, c.length, 1, c.divider, c.sideBySide),
                  c.position)
            << c.length << " " << c.divider;
}

} // namespace
