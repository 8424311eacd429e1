#pragma once

#include "VKLParallelSlices.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// A stable sort of indices that runs on several threads for a big list: slices sorted side by
// side, then merged pairwise, each level's merges side by side too. Merging takes the left
// slice's index first on ties, so the order stays stable. Below two slices of `sliceSize`, one
// thread sorts all. `less` is called from several threads at once.
template <class Index, class Less>
void stableSortIndicesInParallel(std::vector<Index>& order, Less less, size_t sliceSize)
{
    const size_t count = order.size();
    const size_t slices = std::min<size_t>(8, count / std::max<size_t>(sliceSize, 1));
    if (slices < 2) {
        std::stable_sort(order.begin(), order.end(), less);
        return;
    }
    std::vector<size_t> bounds(slices + 1);
    for (size_t i = 0; i <= slices; ++i)
        bounds[i] = count * i / slices;
    VKLParallelSlices::run(qsizetype(slices), 1, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            std::stable_sort(order.begin() + qsizetype(bounds[size_t(i)]),
                             order.begin() + qsizetype(bounds[size_t(i) + 1]), less);
    });
    std::vector<Index> merged(count);
    for (size_t width = 1; width < slices; width *= 2) {
        const size_t pairs = (slices + 2 * width - 1) / (2 * width);
        VKLParallelSlices::run(qsizetype(pairs), 1, [&](qsizetype begin, qsizetype end) {
            for (qsizetype pair = begin; pair < end; ++pair) {
                const auto first = qsizetype(bounds[size_t(pair) * 2 * width]);
                const auto middle =
                    qsizetype(bounds[std::min(slices, size_t(pair) * 2 * width + width)]);
                const auto last = qsizetype(bounds[std::min(slices, size_t(pair + 1) * 2 * width)]);
                std::merge(order.begin() + first, order.begin() + middle, order.begin() + middle,
                           order.begin() + last, merged.begin() + first, less);
            }
        });
        order.swap(merged);
    }
}
