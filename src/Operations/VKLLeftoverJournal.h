#pragma once

#include "VKLFileIdentity.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>

// A small record, in the data folder, of what running copies put on disk that is not yet
// theirs to keep: the empty placeholders under the final names, and the folders that receive
// the run's hidden part files. A crash or a kill leaves the record behind; the next start
// removes exactly those leftovers that are still ours and unchanged (a placeholder: the same
// device and inode, still empty, the change time as noted; a part file: named with that run's
// tag, a regular file of our own), never a user's file. A folder being copied stays under its
// final name however little of it was copied: that start names it (nothing is removed on a
// guess), so the user can tell the cut-short copy from a complete one.
//
// Lines go to an open file appended to without a flush: a dead process loses none of them
// (a power loss may, and the day-old sweep of part files covers those). Nothing is written per
// copied file: a placeholder is noted per top-level item, a folder once per run of copies.
class VKLLeftoverJournal {
public:
    static VKLLeftoverJournal& shared();

    VKLLeftoverJournal() = default;
    ~VKLLeftoverJournal();
    VKLLeftoverJournal(const VKLLeftoverJournal&) = delete;
    VKLLeftoverJournal& operator=(const VKLLeftoverJournal&) = delete;

    // Opens this run's record in `folder` (made when missing) and removes the leftovers of the
    // records earlier runs did not clear (on the calling thread; the program calls it on a
    // worker). A record another running instance holds is left alone. Answers what was removed;
    // `cutShort` (when given) gets the folders whose copies those runs did not finish.
    QStringList start(const QString& folder, QStringList* cutShort = nullptr);
    // An empty placeholder was made at `path`. Any thread.
    void notePlaceholder(const QString& path, const VKLFileIdentity& made);
    // Part files of this run are going to be written into `folder`. Any thread; cheap when the
    // folder was noted already.
    void noteWritingInto(const QString& folder);
    // A folder is about to be made at `destination` and filled with a copy; then the copy is
    // complete there. Any thread.
    void noteFolderCopy(const QString& destination);
    void noteFolderCopyComplete(const QString& destination);
    // Nothing runs any more: the record is emptied (main thread).
    void clear();
    // The program ends with nothing running: the record goes.
    void close();

    // Removes the leftovers one record names; answers the paths removed. `cutShort` (when
    // given) gets the folders still there whose copy the record never saw complete.
    static QStringList cleanUp(const QString& journalPath, QStringList* cutShort = nullptr);

private:
    void append(const QByteArray& line);

    std::mutex m_mutex;
    int m_fd = -1;
    QString m_path;
    QSet<QString> m_folders;
};
