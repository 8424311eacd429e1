#pragma once

#include "VKLTrashRecord.h"

#include <QStringList>
#include <optional>
#include <vector>

// Reads the user's trashes: the home trash and each volume's own, as the freedesktop.org rules
// allow them ("$topdir/.Trash/$uid" only inside a real, sticky ".Trash"; "$topdir/.Trash-$uid";
// each a real folder of the user's, never a link). Nothing here follows a link out of a trash.
// Any thread.
class VKLTrashScan {
public:
    struct Result {
        std::vector<VKLTrashRecord> records;
        // A trash whose "files" or "info" could not be read: its message.
        QStringList failures;
    };

    // The trash folders that exist, the home trash first.
    static QStringList trashFolders(const QStringList& volumeRoots);
    // The volume a trash folder belongs to (its records hold paths relative to it); empty for
    // the home trash.
    static QString topDirectoryOf(const QString& trashFolder);
    // Every record of one trash folder: items and records paired by name, the items' attributes
    // read when `withAttributes`; without, only what listing the items tells (the rows can show
    // before the slower reading of every item's attributes).
    static std::vector<VKLTrashRecord> scanFolder(const QString& trashFolder, bool withAttributes);
    // Both first finish the program's put backs that were cut short (platform::PutBackJournal),
    // so their records do not outlive their items.
    static Result scan(const QStringList& volumeRoots, bool withAttributes = true);
    // The records of the named items alone ("<trash folder>/files/<name>"), read afresh with
    // their items' attributes, in the order named: each as a scan gives it, or none where
    // neither the item nor its record is there any more.
    static std::vector<std::optional<VKLTrashRecord>> readItems(const QStringList& itemPaths);
    // Whether any trash holds anything (an item or a record), without reading the records.
    static bool holdsAnything(const QStringList& volumeRoots);
};
