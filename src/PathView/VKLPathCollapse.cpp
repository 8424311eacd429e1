/*
 * Decides how many leading breadcrumb segments to hide by using up the width from the right.
 */
#include "VKLPathCollapse.h"

#include <algorithm>

int pathCollapsedCount(double width, const std::vector<double>& expandWidths,
                       const std::vector<double>& segmentWidths)
{
    const int segments = int(segmentWidths.size());
    const int expanders = int(expandWidths.size());
    if (segments < 3 || expanders == 0)
        return 0;
    double rest = width - 30;
    for (int k = expanders; k >= 1; --k) {
        const int i = k - 1;
        rest -= expandWidths[size_t(i)] + 5;
        if (i < segments)
            rest -= segmentWidths[size_t(i)] + 5;
        // With a width of 200, four expanders of 10 and four segments of 50, the rest goes 170,
        // 100, 30, -40, so two are hidden. The second condition passes over the last segment,
        // leaving the count to the next step.
        if (rest <= 0 && segments >= k + 1)
            return std::min(segments, k);
    }
    return 0;
}
