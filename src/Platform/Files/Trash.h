#pragma once

#include "KeptTrashRecord.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

class FileSystem;
class RecordRemovals;

// The Trash as the freedesktop.org Trash standard lays it out: items of the home file
// system go to "$XDG_DATA_HOME/Trash", items elsewhere to "$topdir/.Trash/$uid" (when
// "$topdir/.Trash" is a real folder with the sticky bit) or "$topdir/.Trash-$uid". Each trashed
// item lies in the trash's "files" folder beside its "info/NAME.trashinfo", which is written
// (with O_EXCL) before the item moves and removed again when the move fails. Failures throw
// FileError.
class Trash {
public:
    // Where a path's file system is mounted; FileSystem::mountPointOf by default.
    using MountPointOf = std::function<QString(const QString& path)>;

    explicit Trash(FileSystem& fileSystem, MountPointOf mountPointOf = {});

    // Read once per object: a put back asks for it for every item.
    QString homeTrashFolder() const;

    // Moves the item into the trash of its file system under a free name (shortened where the
    // name with ".trashinfo" would be too long); returns its path there ("<trash>/files/<name>").
    // An item that is already in a trash is refused.
    QString trashItem(const QString& path);
    // Moves a trashed item to `destination` (never replacing) and removes its .trashinfo.
    void putBack(const QString& trashedPath, const QString& destination);
    // Takes away the .trashinfo of an item that has left its trash by other means (a copy and
    // a removal); nothing while the item is still there. A record that cannot go throws
    // FileError naming it.
    void removeRecordOfGone(const QString& trashedPath);
    // Moves `path` back into the trash at a place it had there before ("<trash>/files/<name>")
    // and writes its .trashinfo again: the kept one, else one naming `path`, dated now (or by
    // the kept date). A place another item has taken meanwhile is left to it: the item goes
    // under the next free name, numbered as trashing numbers them. Returns where it went.
    QString trashItemTo(const QString& path, const QString& trashedPath,
                        const KeptTrashRecord& kept = {});
    // Writes the record of an item copied into a trash at `trashedPath` from `originalPath`
    // (a move across file systems): the kept one, else one naming `originalPath`. A record
    // already there gave a place no item had, so it gives way. Nothing for a path outside a
    // trash; throws FileError when the record cannot be written.
    void writeRecordOfArrived(const QString& trashedPath, const QString& originalPath,
                              const KeptTrashRecord& kept);
    // Records of put backs go through `removals`, which tells those that cannot go: those a
    // living PutBackJournal::Batch notes later, several at once (the batch's notes cover them
    // until then), the others at once.
    void setRecordRemovals(RecordRemovals* removals) { m_recordRemovals = removals; }
    // A move that keeps the Trash's records: out of a trash it is putBack(), into a known
    // place in a trash trashItemTo(), otherwise a plain FileSystem::moveItem(). `carried` is the
    // record the item carries: leaving a trash, an empty one takes the record as it was (read
    // before it goes); entering one, the item brings it back. Returns where the item went.
    QString moveItem(const QString& source, const QString& target,
                     KeptTrashRecord* carried = nullptr);
    // FileSystem::removeItem(); an item removed from a trash takes its .trashinfo along.
    void removeItem(const QString& path);

    // The user's trash folders that emptying may erase: the home trash and, on each volume
    // root, "$topdir/.Trash/$uid" (only inside a real "$topdir/.Trash" with the sticky bit) and
    // "$topdir/.Trash-$uid". Each must be a real folder, never a link, owned by the user; a
    // folder that does not exist is left out, and none is listed twice.
    QStringList trashFoldersForEmptying(const QStringList& volumeRoots) const;
    // What emptying a trash folder erases: every item of its "files" folder and every record in
    // "info" whose item is gone. A missing "files" or "info" folder holds nothing; one that
    // cannot be listed throws FileError.
    static QStringList contentsForEmptying(const QString& trashFolder);

    // The .trashinfo of an item that lies directly in a trash's "files" folder; none for any
    // other path.
    std::optional<QString> infoPathFor(const QString& trashedPath) const;

private:
    struct Place;
    std::optional<Place> placeOf(const QString& trashedPath) const;
    void putBackFrom(const Place& place, const QString& trashedPath, const QString& destination);
    // Writes the record, then moves the item into "files" under `firstName`, or when that place
    // or its record is taken, under `baseName` numbered as trashing numbers names; returns the
    // item's new path. With `orphanRecordGivesWay` a record at `firstName` whose item is gone
    // describes nothing and is replaced.
    QString placeInTrash(const Place& place, const QString& item, const QString& firstName,
                         const QString& baseName, const QByteArray& contents,
                         bool orphanRecordGivesWay);
    // The bytes of a record as they are now; none when it cannot be read.
    static std::optional<QByteArray> readRecord(const QString& infoPath);
    // The record of an item that is back, on the calling thread; throws when it cannot go.
    static void removeRecord(const QString& infoPath);
    Place trashFor(const QString& itemPath) const;
    // Whether the item lies in a Trash (or is one), also when a symbolic link above it leads
    // there.
    bool isInTrash(const QString& item) const;
    bool isInTrashByPath(const QString& item) const;

    FileSystem& m_fileSystem;
    MountPointOf m_mountPointOf;
    RecordRemovals* m_recordRemovals = nullptr;
    mutable QString m_homeTrashFolder; // empty until first asked for
};

} // namespace platform
