#pragma once

#include "WatchReportBacklog.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

class InotifyReader;

// Watches folders for changes to the items in them, on one inotify instance read on a thread of
// its own; the reports reach the watcher's thread in order, a bounded number per turn of its
// event loop. A folder may be watched several times (by several views); it stays watched until
// each watch has been given back. Creation, removal, attribute changes and finished writes
// are "changed"; a rename or a move between two watched folders is "moved"; the half of a move
// whose other side is not watched is "changed". When the kernel's queue overflows, events are
// lost and every watched folder should be read again.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    // `backlogLimit`: how many reports may wait for this thread before the rest is left in the
    // kernel's queue.
    explicit FolderWatcher(QObject* parent = nullptr, size_t backlogLimit = 256 * 1024);
    ~FolderWatcher() override;

    // False when the folder cannot be watched (missing, no folder, the watch limit reached).
    bool watch(const QString& folder);
    void unwatch(const QString& folder);
    bool isWatching(const QString& folder) const;

Q_SIGNALS:
    // The item at `path` (or the watched folder itself) was made, removed or changed.
    void changed(const QString& path);
    void moved(const QString& from, const QString& to);
    void reloadNeeded();

private:
    struct Watch {
        int descriptor = -1;
        int count = 0;
    };

    void takeReports();
    void handle(const WatchReport& report);
    void handleMove(const WatchReport& report);
    QStringList foldersOf(int descriptor) const;
    void forget(int descriptor);

    int m_inotify = -1;
    WatchReportBacklog m_backlog;
    // Started with the first watch: a watcher that never watches holds no thread.
    std::unique_ptr<InotifyReader> m_reader;
    QHash<QString, Watch> m_watches;
    QHash<int, QStringList> m_folders;
    bool m_reportedLimit = false;
};

} // namespace platform
