/*
 * Works out where a divider has to stand so that one pane takes an equal share, rounding to the
 * nearest whole position.
 */
#include "SplitShares.h"

#include <cmath>
#include <numeric>

int evenShareDividerPosition(const QList<int>& sizes, int length, int thickness, int divider,
                             bool sideBySide)
{
    const auto count = static_cast<int>(sizes.size());
    if (count < 2 || divider < 0 || divider > count - 2)
        return -1;
    const double share =
        sideBySide ? double(length) / count : double(length - thickness * (count - 1)) / count;
    // Stacked, with length 300, thickness 6 and three panes, the share is (300 - 12) / 3 = 96 and
    // divider 1 lands at 204.
    if (divider == count - 2)
        return static_cast<int>(std::lround(length - share));
    const int before = std::accumulate(sizes.begin(), sizes.begin() + divider, 0);
    return static_cast<int>(std::lround(share + before + divider * thickness));
}
