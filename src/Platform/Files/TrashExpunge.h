#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

namespace platform {

class WorkerPool;

// The holding folder of each trash ("<trash>/expunged", as gvfs names it for the same purpose;
// trash tools read only "files" and "info"): what the Trash no longer lists is moved in there,
// which frees no block, and removed later. Removing a file can wait on the disk for its blocks
// (a file system mounted to discard freed blocks waits for each), so the removals run after the
// work that let go of the files, on a thread of their own. Whatever lies in a holding folder is
// rubbish: a run cut short leaves it for the next start, put back or emptying. Any thread.
class TrashExpunge {
public:
    static TrashExpunge& shared();

    TrashExpunge();
    // Waits for the removal in hand.
    ~TrashExpunge();
    TrashExpunge(const TrashExpunge&) = delete;
    TrashExpunge& operator=(const TrashExpunge&) = delete;

    static QString holdingFolderOf(const QString& trashFolder);
    // The folder `part` in the holding folder, both made private (0700) when missing, opened as
    // a folder of the user's own that is no link; -1 when it cannot be.
    static int openHoldingFolder(const QString& trashFolder, const QByteArray& part);
    // Empties the holding folders of these trashes later; a trash already waiting is not taken
    // twice. Nothing once stopped.
    void emptyLater(const QStringList& trashFolders);
    // The program ends: the removal in hand stops after the file it is at, the rest is left.
    void stop();

    // Removes everything inside the holding folder of the trash, links never followed, until
    // `stop` is set; the folder itself stays.
    static void empty(const QString& trashFolder, const std::atomic<bool>& stop);

private:
    void emptyWaiting(const QString& trashFolder);

    std::unique_ptr<WorkerPool> m_pool;
    std::mutex m_lock;
    QSet<QString> m_waiting;
    std::atomic<bool> m_stopped{false};
};

} // namespace platform
