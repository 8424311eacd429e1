#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <unordered_set>
#include <vector>

class VKLFileEntry;
class VKLEntryChangeListener;
class VKLChildIndex;

// Turns an entry's children into a new list step by step, telling a listener each step as a
// row range: the children that are not in the new list go, the kept ones take their new order
// (a few moved blocks, or one reorder when many moved), the new ones come in at their rows.
// Afterwards the children equal the new list and the child map is rebuilt (or taken from
// `byName` when given, the new list by name). Without a listener the list is simply put in
// place. Main thread for a tree a view shows.
class VKLEntryChildrenUpdate {
public:
    VKLEntryChildrenUpdate() = delete;

    // Above this many moved blocks a new order is reported as one reorder.
    static constexpr size_t maxMoves = 8;

    static void replace(VKLFileEntry& parent, std::vector<std::shared_ptr<VKLFileEntry>> children,
                        VKLEntryChangeListener* listener, VKLChildIndex* byName = nullptr);
    // Reports the rows of the children among `changed` as contiguous ranges.
    static void reportChanged(const VKLFileEntry& parent,
                              const std::unordered_set<const VKLFileEntry*>& changed,
                              VKLEntryChangeListener* listener);
};
