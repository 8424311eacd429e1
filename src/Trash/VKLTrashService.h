#pragma once

#include "VKLTrashScan.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace platform {
class FolderWatcher;
class WorkerPool;
} // namespace platform

// The program's one view of the user's trashes: reads them on a pool of its own, watches their
// "files" and "info" folders (and, while there is no home trash, the nearest folder above where
// it is made), so what other programs
// trash or restore is seen while it happens, and tells whether anything is in the Trash. Main
// thread, except the reads.
class VKLTrashService : public QObject {
    Q_OBJECT
public:
    static VKLTrashService& shared();

    VKLTrashService();
    ~VKLTrashService() override;

    // Runs trash work (a reading of the trashes, a put back's preparation) on the pool.
    void run(std::function<void()> work);
    // What the last check found; false until the first check answered.
    bool isFull() const { return m_full; }
    // Looks again now (after the program's own changes).
    void refresh();
    // Has these items read again where a Trash shows them, as when another program changed
    // them ("<trash folder>/files/<name>").
    void rereadItems(const QStringList& itemPaths);
    // The roots of the mounted volumes, as the data centre lists them.
    static QStringList volumeRoots();

Q_SIGNALS:
    // Something in the trashes changed that only a reading of them all tells (a trash came or
    // went, the watch fell behind); several changes close together are told once.
    void changed();
    // Only these items' records changed ("<trash folder>/files/<name>": the item, its
    // ".trashinfo", or both came, went or changed); the changes of a short while are told
    // together, never before a changed() they came after.
    void itemsChanged(const QStringList& itemPaths);
    void fullnessChanged(bool full);

private:
    // The folders to watch for the trashes that exist (and the home trash to come).
    static QStringList foldersToWatch(const QStringList& trashFolders);
    // Whether a folder is watched now that was not before.
    bool watch(const QStringList& wanted);
    void folderChanged(const QString& path);
    bool isTrashFolder(const QString& folder) const;
    // Whether the folder is a watched trash's "files" or "info".
    bool isTrashPart(const QString& folder, const QString& part) const;
    void rereadAll();
    void tellChanges();
    void check();
    void checked(const QStringList& wanted, bool full);

    std::unique_ptr<platform::WorkerPool> m_pool;
    std::unique_ptr<platform::FolderWatcher> m_watcher;
    QStringList m_watched;
    QString m_aboveHome; // watched while there is no home trash
    QTimer m_settle;
    bool m_full = false;
    bool m_checking = false;
    bool m_checkAgain = false;
    // What the next telling says: everything, or only these items.
    bool m_rereadAll = true;
    QSet<QString> m_changedItems;
};
