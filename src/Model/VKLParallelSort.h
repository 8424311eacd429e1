#pragma once

#include "VKLParallelSlices.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Sorts a list by `less`, which must be a strict total order (no two items tie: a sort that
// keeps ties in their order compares their first places last), so that any sort gives the one
// order. A big list is sorted on several threads: slices sorted side by side, then merged
// pairwise, each level's merges side by side too. With fewer than two slices of `sliceSize`,
// or one thread to run them, the list is sorted in place with no second buffer. `less` is
// called from several threads at once.
template <class Items, class Less> void sortInParallel(Items& items, Less less, size_t sliceSize)
{
    const size_t count = items.size();
    const size_t slices = std::min({size_t(8), size_t(VKLParallelSlices::mostThreads()),
                                    count / std::max<size_t>(sliceSize, 1)});
    if (slices < 2) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<size_t> bounds(slices + 1);
    for (size_t i = 0; i <= slices; ++i)
        bounds[i] = count * i / slices;
    VKLParallelSlices::run(qsizetype(slices), 1, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            std::sort(items.begin() + qsizetype(bounds[size_t(i)]),
                      items.begin() + qsizetype(bounds[size_t(i) + 1]), less);
    });
    Items merged(count);
    for (size_t width = 1; width < slices; width *= 2) {
        const size_t pairs = (slices + 2 * width - 1) / (2 * width);
        VKLParallelSlices::run(qsizetype(pairs), 1, [&](qsizetype begin, qsizetype end) {
            for (qsizetype pair = begin; pair < end; ++pair) {
                const auto first = qsizetype(bounds[size_t(pair) * 2 * width]);
                const auto middle =
                    qsizetype(bounds[std::min(slices, size_t(pair) * 2 * width + width)]);
                const auto last = qsizetype(bounds[std::min(slices, size_t(pair + 1) * 2 * width)]);
                std::merge(items.begin() + first, items.begin() + middle, items.begin() + middle,
                           items.begin() + last, merged.begin() + first, less);
            }
        });
        items.swap(merged);
    }
}
