/*
 * Turns scanned trash records into rows, making entries only for paths that have no child yet.
 * Both readings walk the records once and fill the paths and the new entries in step, so one index
 * serves both, while the records go into a hash by path.
 */
#include "VKLTrashRows.h"

VKLTrashRows VKLTrashRows::read(const QStringList& volumeRoots,
                                QHash<QString, VKLFileEntryPtr> known, const VKLSortOptions& sort)
{
    VKLTrashScan::Result result = VKLTrashScan::scan(volumeRoots, false);
    VKLTrashRows rows;
    rows.failures = std::move(result.failures);
    rows.paths.reserve(result.records.size());
    rows.made.reserve(result.records.size());
    rows.records.reserve(qsizetype(result.records.size()));
    QString sharedFolder;
    for (VKLTrashRecord& record : result.records) {
        QString path = record.itemPath();
        VKLFileEntryPtr child;
        if (!known.contains(path)) {
            // Made while the record still holds its name and attributes, which the move below
            // takes away.
            child = VKLFileEntry::makeRead(path, record.name, true, sort, record.attributes,
                                           &sharedFolder);
            sharedFolder = child->pathFolderPart();
        }
        rows.made.push_back(std::move(child));
        // The path is copied as the key here, before the next line moves it away.
        rows.records.insert(path, std::move(record));
        rows.paths.push_back(std::move(path));
    }
    // Handed over only now, since the loop looks each path up in it.
    rows.known = std::move(known);
    return rows;
}

VKLTrashRows VKLTrashRows::readItems(const QStringList& itemPaths,
                                     QHash<QString, VKLFileEntryPtr> known,
                                     const VKLSortOptions& sort)
{
    std::vector<std::optional<VKLTrashRecord>> records = VKLTrashScan::readItems(itemPaths);
    VKLTrashRows rows;
    for (qsizetype i = 0; i < itemPaths.size(); ++i) {
        std::optional<VKLTrashRecord>& record = records[size_t(i)];
        const QString& path = itemPaths[i];
        if (!record) {
            // Adds to neither list, so the two stay in step.
            rows.gone << path;
            continue;
        }
        rows.made.push_back(
            known.contains(path)
                ? nullptr
                : VKLFileEntry::makeRead(path, record->name, true, sort, record->attributes));
        rows.records.insert(path, std::move(*record));
        rows.paths.push_back(path);
    }
    rows.known = std::move(known);
    return rows;
}
