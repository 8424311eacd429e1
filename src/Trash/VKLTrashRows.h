#pragma once

#include "Model/VKLFileEntry.h"
#include "VKLTrashScan.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// One reading of the trashes made ready for the Trash's entry off the main thread: the records
// by their items' paths, and an entry made for each item the entry did not show yet, so the main
// thread only puts the children in place.
struct VKLTrashRows {
    std::vector<QString> paths; // in the order the trashes listed them
    // The new entry for the path at the same place; null where a child stands for it already.
    std::vector<VKLFileEntryPtr> made;
    QHash<QString, VKLTrashRecord> records; // by item path
    QStringList failures;
    // Of a reading of named items: those whose item and record are both gone.
    QStringList gone;
    // The children the entry had when the reading began; given back to the main thread, where
    // they are let go.
    QHash<QString, VKLFileEntryPtr> known;

    // Any thread.
    static VKLTrashRows read(const QStringList& volumeRoots, QHash<QString, VKLFileEntryPtr> known,
                             const VKLSortOptions& sort);
    // The named items alone ("<trash folder>/files/<name>"), their attributes read: the rows
    // of those still there, the others gone. Any thread.
    static VKLTrashRows readItems(const QStringList& itemPaths,
                                  QHash<QString, VKLFileEntryPtr> known,
                                  const VKLSortOptions& sort);
};
