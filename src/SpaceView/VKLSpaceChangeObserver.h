#pragma once

#include "Core/VKLSettingsChanges.h"
#include "SpaceView/VKLNodeOperation.h"

#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class FolderWatcher;
class WallClock;
} // namespace platform
class VKLSpaceContent;

// Keeps a content view's tree in step with the disk and the settings while the view is
// attached: the program's own change signals, the settings' signals and the clock,
// and a folder watcher on the root and every loaded folder. It turns changes into node
// operations (or updates one entry in place and asks the view to redraw it). Main thread.
class VKLSpaceChangeObserver {
public:
    explicit VKLSpaceChangeObserver(VKLSpaceContent& content);
    ~VKLSpaceChangeObserver();
    VKLSpaceChangeObserver(const VKLSpaceChangeObserver&) = delete;
    VKLSpaceChangeObserver& operator=(const VKLSpaceChangeObserver&) = delete;

    // Views attached from now on share this watcher while it lives (one of their own is made
    // when none is alive).
    static void shareWatcher(const std::shared_ptr<platform::FolderWatcher>& watcher);

    // Registers the sixteen observers and starts watching; harmless when attached.
    void attach();
    // Stops all of it; harmless when not attached.
    void detach();
    bool isAttached() const { return m_attached; }
    // Watches exactly the root and the loaded folders of the tree now.
    void syncWatches();

    // Whether a change at the path concerns the view: its folder is shown in the tree.
    bool observesPath(const QString& path) const;
    void queueChange(const QString& path);
    void queueMove(const QString& from, const QString& to);

    // The handlers of the file changes.
    void notifyFileMoved(const QString& source, const QString& target);
    void notifyFileChanged(const QString& path);
    void notifyFileTagsChanged(const QUrl& url, const QStringList& tags);
    void notifyFileEntryChanged(const QString& path);
    void notifyFileSizeCalculated(const QString& path);
    void notifyBottomStatusbarChanged();
    // The mount table changed: a shown folder whose volume left it is gone, whatever its mount
    // point shows now.
    void notifyVolumesChanged();

private:
    void follow(VKLSettingsChanges::Signal changed, std::function<void()> handler);
    void connectFileChanges();
    void connectWatcher();
    // The tree's spelling of a path the watcher reports under a link's target.
    QString treePath(const QString& watchedPath) const;
    void renameInPlace(const QString& from, const QString& to);
    // What a change at the path means for the tree: the item ensured or removed as the disk
    // has it now; none when its folder is not shown.
    std::optional<VKLNodeOperation> operationFor(const QString& path) const;
    void updateCopySource(const QString& path);
    // The mount point of the volume the shown folder lies on now; none without a root or
    // outside the listed volumes.
    std::optional<QString> rootVolume() const;
    // The watcher's changes of one turn of the event loop, each path once, become node
    // operations together: a copy of thousands of files reports each of them several times.
    void collectWatchedChange(const QString& path);
    bool shownFolderIsGone(const QString& watchedPath) const;
    void queueRootGone(bool unmounted);
    void collectWatchedMove(const QString& from, const QString& to);
    void queueFlush();
    void flushWatchedChanges();

    VKLSpaceContent& m_content;
    bool m_attached = false;
    std::shared_ptr<platform::FolderWatcher> m_watcher;
    std::shared_ptr<platform::WallClock> m_clock;
    std::vector<QMetaObject::Connection> m_connections;
    // Watched folder (as the system spells it) to the folder's path in the tree.
    QHash<QString, QString> m_watched;
    QSet<QString> m_unwatchable;
    QStringList m_watchedChanges;
    QSet<QString> m_watchedChangeSet;
    // The watcher's last move (from, to), until its next report shows it was no exchange.
    std::optional<std::pair<QString, QString>> m_heldMove;
    bool m_flushQueued = false;
    // The volume the shown folder lay on when last asked: the folder goes with it.
    std::optional<QString> m_volumeRoot;
};
