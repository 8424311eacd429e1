#pragma once

#include "Model/VKLFileAttributes.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLSortOptions.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

// What the node queue reads for one path: its facts, and an entry made from them for the case
// the tree has none yet. Nobody else sees the entry until the main thread puts it in place.
struct VKLNodeReadItem {
    QString path;
    VKLFileAttributes attributes;
    VKLFileEntryPtr created;
};

// One folder read in one pass: its items in listing order; `listed` is false when it could not
// be read.
struct VKLNodeFolderRead {
    QString folder; // the folder's path in the tree
    bool listed = false;
    std::vector<VKLNodeReadItem> items;
};

// The reading half of the node operations, for the view's node queue: it reads the file system
// and makes detached entries, and never touches the tree a view shows. Any thread.
class VKLNodeTreeReader {
public:
    VKLNodeTreeReader() = delete;

    // The facts of each path (a missing item reads as not existing).
    static std::vector<VKLNodeReadItem> readPaths(const QStringList& paths, bool hiddenVisible,
                                                  const VKLSortOptions& sort);
    // The items of `listingFolder` (a link's target for a link), named below `treeFolder`.
    // `cancelled`, once set, ends the read with nothing listed.
    static VKLNodeFolderRead readFolder(const QString& listingFolder, const QString& treeFolder,
                                        bool hiddenVisible, const VKLSortOptions& sort,
                                        const std::atomic<bool>* cancelled = nullptr);
};
