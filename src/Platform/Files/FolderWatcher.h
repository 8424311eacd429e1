#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QSocketNotifier;

namespace platform {

// Watches folders for changes to the items in them, on one inotify instance read on the main
// thread. A folder may be watched several times (by several views); it stays watched until
// each watch has been given back. Creation, removal, attribute changes and finished writes
// are "changed"; a rename or a move between two watched folders is "moved"; the half of a move
// whose other side is not watched is "changed". When the kernel's queue overflows, events are
// lost and every watched folder should be read again.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    explicit FolderWatcher(QObject* parent = nullptr);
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
    struct PendingMove {
        quint32 cookie = 0;
        QString path;
    };

    void readEvents();
    void handleEvent(int descriptor, quint32 mask, quint32 cookie, const QString& name);
    void movedTo(quint32 cookie, const QString& path);
    void flushPendingMoves();
    QStringList foldersOf(int descriptor) const;
    void forget(int descriptor);

    int m_inotify = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<QString, Watch> m_watches;
    QHash<int, QStringList> m_folders;
    QList<PendingMove> m_pendingMoves;
    QTimer m_pendingTimer;
    bool m_reportedLimit = false;
};

} // namespace platform
