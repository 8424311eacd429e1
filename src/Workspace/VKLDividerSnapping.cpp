/*
 * Builds a list of target lengths from the window's panes and pulls the sizes of a split view's
 * children onto them. The result of references() feeds snappedSizes(), which calls snap() once per
 * divider and preserves the total.
 */
#include "VKLDividerSnapping.h"

#include <cstdlib>

namespace VKLDividerSnapping {

std::vector<int> references(const std::vector<VKLSnapPane>& panes, int splitLength, int count,
                            int thickness)
{
    std::vector<int> lengths;
    for (const VKLSnapPane& pane : panes) {
        if (pane.hidden)
            continue;
        // Three children in 606 with dividers of 3 give (606 - 6) / 3 = 200.
        if (pane.inSplit)
            lengths.push_back(count > 0 ? (splitLength - (count - 1) * thickness) / count : 0);
        else
            lengths.push_back(pane.length);
    }
    return lengths;
}

int snap(int length, const std::vector<int>& references)
{
    int candidate = length;
    int limit = step;
    for (const int reference : references) {
        // Measured from the candidate, so from 100 the references 108, 103 lead to 108, then 103.
        const int distance = std::abs(candidate - reference);
        if (distance < limit)
            candidate = reference;
        limit = std::min(distance, limit);
    }
    return candidate;
}

QList<int> snappedSizes(const QList<int>& sizes, const std::vector<int>& references)
{
    QList<int> result = sizes;
    for (qsizetype j = 0; j + 1 < result.size(); ++j) {
        const int snapped = snap(result[j], references);
        const int room = result[j] + result[j + 1];
        // Sizes {104, 196} with reference 100 become {100, 200}; the clamp stops a snap from
        // overdrawing the pair.
        const int clamped = std::max(0, std::min(snapped, room));
        result[j + 1] = room - clamped;
        result[j] = clamped;
    }
    return result;
}

} // namespace VKLDividerSnapping
