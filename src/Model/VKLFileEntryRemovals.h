#pragma once

#include "VKLFileEntry.h"

#include <QHash>
#include <QString>
#include <set>
#include <vector>

// The removals in one folder: its entry and the positions its removed children had before any
// of them went.
struct VKLFileEntryRemoval {
    VKLFileEntryPtr parent;
    std::set<qsizetype> indexes;
};

// One batch of removed entries grouped by folder (the parent's path), handed from a pane's
// tree changes to its view, which deletes the rows at the recorded positions.
class VKLFileEntryRemovals {
public:
    // Records where each entry stands in its parent, then takes them all out of their parents
    // (list, child map and folder cache). Entries without a parent, or no longer among its
    // children, are not recorded and stay where they are. An entry inside another entry of the
    // list is not recorded either: it leaves with that folder.
    static VKLFileEntryRemovals remove(const std::vector<VKLFileEntryPtr>& entries);

    QHash<QString, VKLFileEntryRemoval> entries;
};
