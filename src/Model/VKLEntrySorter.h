#pragma once

#include "VKLSortOptions.h"

#include <memory>
#include <vector>

class VKLFileEntry;

// Orders one level of entries by a column. Two groups keep their relative order: the first
// (browsable folders when folders go on top or by kind; the entries that have the fact when
// sorting by dimensions or duration) before the second, whatever the direction. Each group is
// sorted stably, so entries whose keys compare equal keep their order.
//
// The keys are taken once per entry and sort (collation keys for names and tags), and the
// "now" that stands in for a missing date is taken once per sort, so the comparison is a
// strict weak order. A sort by tags first reads the tags a listing left pending. Safe on any
// thread for entries that thread owns.
class VKLEntrySorter {
public:
    VKLEntrySorter() = delete;

    static void sort(std::vector<std::shared_ptr<VKLFileEntry>>& entries,
                     const VKLSortOptions& options);
    // Puts `added` into `entries`, sorted already by the same options, where a sort of both
    // together would: each added entry after those it ties with. A few added to a big folder
    // cost a binary search each, not a sort of the folder.
    static void merge(std::vector<std::shared_ptr<VKLFileEntry>>& entries,
                      std::vector<std::shared_ptr<VKLFileEntry>> added,
                      const VKLSortOptions& options);
};
