#pragma once

#include "Model/VKLFileAttributes.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLSortOptions.h"

#include <QString>
#include <QStringList>
#include <vector>

// What the node queue reads for one path: its facts, and an entry made from them for the case
// the tree has none yet. Nobody else sees the entry until the main thread puts it in place.
struct VKLNodeReadItem {
    QString path;
    VKLFileAttributes attributes;
    VKLFileEntryPtr created;
};

// The reading half of the node operations, for the view's node queue: it reads the file system
// and makes detached entries, and never touches the tree a view shows. Any thread.
class VKLNodeTreeReader {
public:
    VKLNodeTreeReader() = delete;

    // The facts of each path (a missing item reads as not existing), many paths on several
    // threads.
    static std::vector<VKLNodeReadItem> readPaths(const QStringList& paths, bool hiddenVisible,
                                                  const VKLSortOptions& sort);
    // Puts the items in the order a view sorted by `sort` shows them, those not there first
    // (by path): a big batch applied a slice at a time then changes few runs of rows a slice,
    // where slices of an unordered batch each scattered rows over the whole folder.
    static void orderAsRows(std::vector<VKLNodeReadItem>& items, const VKLSortOptions& sort);
};
