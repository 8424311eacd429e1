#include "VKLSpaceChangeObserver.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLFileChanges.h"
#include "Core/VKLSettingsChanges.h"
#include "Extension/PathString.h"
#include "Model/VKLGatheredEntry.h"
#include "Model/VKLTagEntry.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/FolderWatcher.h"
#include "Platform/Files/OwnTemporaries.h"
#include "Platform/Runtime/WallClock.h"
#include "SpaceView/VKLSpaceContent.h"

#include <QSet>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <mutex>

namespace {

bool isOwnTemporaryPath(const QString& path)
{
    return platform::OwnTemporaries::isOwnTemporary(
        VKLFileEntry::parentFolderOf(path), platform::encodeFileName(lastPathComponent(path)));
}

// One watcher and one clock serve every view: an inotify instance is a scarce resource, and a
// folder shown in several panes is watched once, counted per view.
template <class T> std::weak_ptr<T>& sharedSlot()
{
    static std::weak_ptr<T> instance;
    return instance;
}

template <class T> std::shared_ptr<T> sharedInstance()
{
    std::weak_ptr<T>& instance = sharedSlot<T>();
    std::shared_ptr<T> alive = instance.lock();
    if (!alive) {
        alive = std::make_shared<T>();
        instance = alive;
    }
    return alive;
}

} // namespace

void VKLSpaceChangeObserver::shareWatcher(const std::shared_ptr<platform::FolderWatcher>& watcher)
{
    sharedSlot<platform::FolderWatcher>() = watcher;
}

VKLSpaceChangeObserver::VKLSpaceChangeObserver(VKLSpaceContent& content)
    : m_content(content)
{}

VKLSpaceChangeObserver::~VKLSpaceChangeObserver()
{
    detach();
}

void VKLSpaceChangeObserver::follow(VKLSettingsChanges::Signal changed,
                                    std::function<void()> handler)
{
    m_connections.push_back(QObject::connect(&VKLSettingsChanges::shared(), changed,
                                             m_content.context(), std::move(handler)));
}

void VKLSpaceChangeObserver::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    VKLSpaceContent& view = m_content;
    const auto reload = [&view] { view.reloadData(); };
    using S = VKLSettingsChanges;
    follow(&S::filenameFontsizeChanged, reload);
    follow(&S::showIconThumbMinSizeChanged, reload);
    follow(&S::showIconThumbMediaAlwaysChanged, reload);
    connectFileChanges();
    follow(&S::spaceBottomStatusbarVisibleChanged, [this] { notifyBottomStatusbarChanged(); });
    follow(&S::showItemBriefInfoChanged, [&view] { view.settingsShowItemBriefInfoChanged(); });
    follow(&S::calculateAllSizesChanged, [&view] { view.settingsCalculateAllSizesChanged(); });
    follow(&S::spaceviewColumnsChanged, [&view] { view.settingsSpaceviewColumnsChanged(); });
    follow(&S::columnExtraInfoTypeChanged,
           [&view] { view.settingsSpaceViewColumnsExtraInfoTypeChanged(); });
    m_volumeRoot = rootVolume();
    m_clock = sharedInstance<platform::WallClock>();
    m_connections.push_back(QObject::connect(m_clock.get(), &platform::WallClock::clockChanged,
                                             view.context(),
                                             [&view] { view.notifySystemClockChanged(); }));
    connectWatcher();
    syncWatches();
}

void VKLSpaceChangeObserver::connectFileChanges()
{
    const VKLFileChanges* changes = &VKLFileChanges::shared();
    QObject* context = m_content.context();
    m_connections.push_back(QObject::connect(
        changes, &VKLFileChanges::fileMoved, context,
        [this](const QString& source, const QString& target) { notifyFileMoved(source, target); }));
    m_connections.push_back(
        QObject::connect(changes, &VKLFileChanges::fileChanged, context,
                         [this](const QString& path) { notifyFileChanged(path); }));
    m_connections.push_back(QObject::connect(
        changes, &VKLFileChanges::fileTagsChanged, context,
        [this](const QUrl& url, const QStringList& tags) { notifyFileTagsChanged(url, tags); }));
    m_connections.push_back(
        QObject::connect(changes, &VKLFileChanges::entryChanged, context,
                         [this](const QString& path) { notifyFileEntryChanged(path); }));
    m_connections.push_back(QObject::connect(
        &VKLFileOperationSignals::shared(), &VKLFileOperationSignals::itemFinished, context,
        [this](const QString&, const QString& target) { updateCopySource(target); }));
    m_connections.push_back(
        QObject::connect(changes, &VKLFileChanges::folderSizeCalculated, context,
                         [this](const QString& path) { notifyFileSizeCalculated(path); }));
    m_connections.push_back(QObject::connect(changes, &VKLFileChanges::volumesChanged, context,
                                             [this] { notifyVolumesChanged(); }));
}

void VKLSpaceChangeObserver::connectWatcher()
{
    m_watcher = sharedInstance<platform::FolderWatcher>();
    QObject* context = m_content.context();
    platform::FolderWatcher* watcher = m_watcher.get();
    m_connections.push_back(QObject::connect(watcher, &platform::FolderWatcher::changed, context,
                                             [this](const QString& path) {
                                                 if (shownFolderIsGone(path))
                                                     queueRootGone(false);
                                                 else
                                                     collectWatchedChange(treePath(path));
                                             }));
    m_connections.push_back(QObject::connect(watcher, &platform::FolderWatcher::moved, context,
                                             [this](const QString& from, const QString& to) {
                                                 collectWatchedMove(treePath(from), treePath(to));
                                             }));
    // Events were lost: only reading everything again brings the tree back in step.
    m_connections.push_back(QObject::connect(watcher, &platform::FolderWatcher::reloadNeeded,
                                             context, [this] { m_content.reloadTree(); }));
}

// The shown folder itself reports only its own removal or move, and its attributes: gone
// from its place, its rows would stay on for a folder no longer there.
bool VKLSpaceChangeObserver::shownFolderIsGone(const QString& watchedPath) const
{
    const VKLFileEntryPtr& root = m_content.root();
    return root && isSamePath(watchedPath, root->listingFolder()) &&
           !platform::FileSystem::shared().fileExists(watchedPath);
}

void VKLSpaceChangeObserver::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    m_watchedChanges.clear();
    m_watchedChangeSet.clear();
    m_heldMove.reset();
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it)
        m_watcher->unwatch(it.key());
    m_watched.clear();
    m_unwatchable.clear();
    m_watcher.reset();
    m_clock.reset();
    m_volumeRoot.reset();
}

namespace {
constexpr qsizetype kMostCountedFolders = 1024;
} // namespace

void VKLSpaceChangeObserver::syncWatches()
{
    if (!m_attached)
        return;
    QHash<QString, QString> wanted;
    const VKLFileEntryPtr& root = m_content.root();
    // A tag's items lie anywhere; its own query follows them.
    if (root && root->expanded && !dynamic_cast<const VKLGatheredEntry*>(root.get())) {
        qsizetype counted = 0;
        std::function<void(VKLFileEntry&)> walk = [&](VKLFileEntry& folder) {
            if (wanted.contains(folder.listingFolder()))
                return;
            // A folder whose number of items is shown is followed for that number; a view
            // scrolled through thousands of folders follows the first ones, and Reload the rest.
            if (!folder.expanded) {
                if (folder.itemCount() && counted++ < kMostCountedFolders)
                    wanted.insert(folder.listingFolder(), folder.path());
                return;
            }
            wanted.insert(folder.listingFolder(), folder.path());
            for (const VKLFileEntryPtr& child : folder.folderChildren())
                walk(*child);
        };
        walk(*root);
    }
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        if (wanted.value(it.key()) == it.value()) {
            ++it;
            continue;
        }
        m_watcher->unwatch(it.key());
        it = m_watched.erase(it);
    }
    for (auto it = m_unwatchable.begin(); it != m_unwatchable.end();) {
        if (wanted.contains(*it))
            ++it;
        else
            it = m_unwatchable.erase(it);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (m_watched.contains(it.key()) || m_unwatchable.contains(it.key()))
            continue;
        // A folder that cannot be watched (the limit reached) is not asked again each tick.
        if (m_watcher->watch(it.key()))
            m_watched.insert(it.key(), it.value());
        else
            m_unwatchable.insert(it.key());
    }
}

QString VKLSpaceChangeObserver::treePath(const QString& watchedPath) const
{
    if (const auto own = m_watched.find(watchedPath); own != m_watched.end())
        return *own;
    const auto folder = m_watched.find(VKLFileEntry::parentFolderOf(watchedPath));
    if (folder == m_watched.end() || folder.key() == *folder)
        return watchedPath;
    return appendingPathComponent(*folder, lastPathComponent(watchedPath));
}

bool VKLSpaceChangeObserver::observesPath(const QString& path) const
{
    const VKLFileEntryPtr& root = m_content.root();
    if (!root || !root->expanded)
        return false;
    const VKLFileEntryPtr folder = root->findEntryForPath(VKLFileEntry::parentFolderOf(path));
    return folder && folder->isExpandable();
}

std::optional<VKLNodeOperation> VKLSpaceChangeObserver::operationFor(const QString& path) const
{
    // Our own temporaries never get an entry: a copy's part file is not even read, nor its
    // folder looked up in the tree (half the reports of a copy name one).
    if (isOwnTemporaryPath(path) || !observesPath(path))
        return std::nullopt;
    // Whether the item is there is read on the node queue: thousands of reports in a copy would
    // otherwise each look at the disk on the main thread. The kernel names an item as its
    // folder spells it, so the reported path is the item's own.
    return VKLNodeOperation{VKLNodeOperationType::check, path};
}

void VKLSpaceChangeObserver::queueChange(const QString& path)
{
    if (const auto operation = operationFor(path))
        m_content.appendNodeOperations({*operation});
}

void VKLSpaceChangeObserver::collectWatchedChange(const QString& path)
{
    if (m_watchedChangeSet.contains(path))
        return;
    m_watchedChangeSet.insert(path);
    m_watchedChanges.append(path);
    queueFlush();
}

void VKLSpaceChangeObserver::queueFlush()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    // One flush for the reports of a turn, however many moves flushed early within it: each
    // posted call wakes the event loop, twice for every file a copy exchanges into place.
    QMetaObject::invokeMethod(
        m_content.context(),
        [this] {
            m_flushQueued = false;
            flushWatchedChanges();
        },
        Qt::QueuedConnection);
}

// An exchange (a finished copy swapped in over its placeholder) comes as a move and right
// behind it the same move backwards: the item at each name changed, no entry changes its name.
// So a move waits for the watcher's next report before it counts as a rename.
void VKLSpaceChangeObserver::collectWatchedMove(const QString& from, const QString& to)
{
    if (m_heldMove && m_watchedChanges.isEmpty() && m_heldMove->first == to &&
        m_heldMove->second == from) {
        m_heldMove.reset();
        std::vector<VKLNodeOperation> operations;
        for (const QString& path : {from, to}) {
            if (const auto operation = operationFor(path))
                operations.push_back(*operation);
        }
        if (!operations.empty())
            m_content.appendNodeOperations(operations);
        return;
    }
    // In order with the changes before it.
    flushWatchedChanges();
    m_heldMove = std::pair(from, to);
    queueFlush();
}

void VKLSpaceChangeObserver::flushWatchedChanges()
{
    // A held move came before every change collected.
    if (const auto move = std::exchange(m_heldMove, std::nullopt); move && m_attached)
        queueMove(move->first, move->second);
    const QStringList paths = std::exchange(m_watchedChanges, {});
    m_watchedChangeSet.clear();
    if (!m_attached)
        return;
    std::vector<VKLNodeOperation> operations;
    for (const QString& path : paths) {
        if (const auto operation = operationFor(path))
            operations.push_back(*operation);
    }
    if (!operations.empty())
        m_content.appendNodeOperations(operations);
}

void VKLSpaceChangeObserver::queueMove(const QString& from, const QString& to)
{
    const VKLFileEntryPtr& root = m_content.root();
    if (!root)
        return;
    // An item made again at the source before this was handled comes back in: the disk decides.
    // A move onto one of our own temporaries is the second half of a copy's exchange, seen apart
    // from its first half: the name keeps its entry (and its row's selection) and is read again.
    if (!isOwnTemporaryPath(to) && isInDirectory(from, root->path(), true) &&
        isSamePath(VKLFileEntry::parentFolderOf(from), VKLFileEntry::parentFolderOf(to)) &&
        root->findEntryForPath(from)) {
        renameInPlace(from, to);
        if (observesPath(from))
            m_content.appendNodeOperations({{VKLNodeOperationType::check, from}});
        return;
    }
    // A source the tree does not hold (made and renamed before its entry came in) still brings
    // its new name in: a rename in place would otherwise leave the name unseen.
    std::vector<VKLNodeOperation> operations;
    if (const auto check = operationFor(from))
        operations.push_back(*check);
    if (observesPath(to) && !isOwnTemporaryPath(to))
        operations.push_back({VKLNodeOperationType::ensure, to});
    if (!operations.empty())
        m_content.appendNodeOperations(operations);
}

namespace {

// The new name takes its place among its siblings (an undone rename, another program's): the
// rows follow as ranges, so the selection and the scroll stay; rows held for an open rename or
// a drag follow at its end.
void sortInRenamed(VKLSpaceContent& content, VKLFileEntry& parent, const VKLFileEntryPtr& entry)
{
    const auto rowOf = [&parent, &entry] {
        const auto& children = parent.children();
        return std::find(children.begin(), children.end(), entry) - children.begin();
    };
    const auto before = rowOf();
    {
        std::lock_guard lock(content.root()->monitor());
        parent.sortChildren(parent.sortColumn, parent.sortAscend, parent.sortFoldersOnTop);
    }
    if (rowOf() == before)
        return;
    if (content.editingFilename() || content.dragging())
        content.dirtyData = true;
    else
        content.treeReread();
}

} // namespace

void VKLSpaceChangeObserver::renameInPlace(const QString& from, const QString& to)
{
    const VKLFileEntryPtr entry = m_content.root()->findEntryForPath(from);
    const VKLFileEntryPtr parent = entry->parent();
    const QString name = lastPathComponent(to);
    // A rename over an existing item replaced it: its entry goes first, or its row would stay
    // for a file that is gone.
    if (parent) {
        const VKLFileEntryPtr replaced = parent->childNamed(name);
        if (replaced && replaced != entry)
            m_content.removeEntryForPath(replaced->path());
    }
    // Both names stand as the disk has them now, whatever a reading of the tree under way found.
    m_content.noteLaterRead(from);
    m_content.noteLaterRead(to);
    const QString oldName = entry->name;
    entry->name = name;
    entry->setPath(to);
    if (parent)
        parent->childRenamed(oldName, entry);
    entry->updateChildPaths();
    m_content.refreshEntries({entry});
    if (parent)
        sortInRenamed(m_content, *parent, entry);
}

void VKLSpaceChangeObserver::notifyFileMoved(const QString& source, const QString& target)
{
    queueMove(source, target);
}

void VKLSpaceChangeObserver::notifyFileChanged(const QString& path)
{
    if (m_content.root())
        queueChange(path);
}

// The item copying into `path` has ended: its row no longer reads from the source. Only the
// entry at the path is looked at; a task of thousands of items ends one of them at a time.
void VKLSpaceChangeObserver::updateCopySource(const QString& path)
{
    const VKLFileEntryPtr& root = m_content.root();
    const VKLFileEntryPtr entry = root ? root->findEntryForPath(path) : nullptr;
    if (!entry || !entry->sourcePath())
        return;
    entry->setSourcePath(std::nullopt);
    m_content.refreshEntries({entry});
}

void VKLSpaceChangeObserver::notifyFileTagsChanged(const QUrl& url, const QStringList& tags)
{
    const VKLFileEntryPtr& root = m_content.root();
    if (!root)
        return;
    const VKLFileEntryPtr entry = root->findEntryForPath(url.toLocalFile());
    if (!entry)
        return;
    entry->tags = tags;
    m_content.refreshEntries({entry});
}

void VKLSpaceChangeObserver::notifyFileEntryChanged(const QString& path)
{
    const VKLFileEntryPtr& root = m_content.root();
    if (!root)
        return;
    if (const VKLFileEntryPtr entry = root->findEntryForPath(path))
        m_content.refreshEntries({entry});
}

void VKLSpaceChangeObserver::notifyFileSizeCalculated(const QString& path)
{
    if (!m_content.bottomStatusVisible())
        return;
    const VKLFileEntryPtr& root = m_content.root();
    if (!root)
        return;
    if (isSamePath(path, root->path()) || isSamePath(path, root->listingFolder()) ||
        isInDirectory(path, root->path(), true))
        m_content.refreshStatusBar();
}

std::optional<QString> VKLSpaceChangeObserver::rootVolume() const
{
    const VKLFileEntryPtr& root = m_content.root();
    if (!root || dynamic_cast<const VKLGatheredEntry*>(root.get()))
        return std::nullopt;
    const auto volume =
        VKLDataCenter::shared().volumeForPath(root->listingFolder(), VolumeLookup::rootOrBelow);
    return volume ? std::optional(volume->root) : std::nullopt;
}

void VKLSpaceChangeObserver::notifyVolumesChanged()
{
    const VKLDataCenter::VolumeList volumes = VKLDataCenter::shared().fileVolumes();
    const bool mounted =
        !m_volumeRoot || std::any_of(volumes->begin(), volumes->end(), [this](const VKLVolume& v) {
            return v.root == *m_volumeRoot;
        });
    if (!mounted) {
        queueRootGone(true);
        return;
    }
    // A volume mounted just before the folder was shown may have been listed only now.
    m_volumeRoot = rootVolume();
}

// An unmounted volume's folder shows as missing, so Reload finds it again once the volume is
// back; a removed one leaves its pane for the nearest folder still there, as other file
// managers do.
void VKLSpaceChangeObserver::queueRootGone(bool unmounted)
{
    // Not inside the notification's delivery: going missing ends this observation, and with it
    // perhaps the notifier. A folder shown meanwhile is not the one that went.
    QMetaObject::invokeMethod(
        m_content.context(),
        [this, unmounted, shown = m_content.root().get()] {
            if (m_content.root().get() != shown)
                return;
            if (unmounted)
                m_content.rootVanished();
            else
                m_content.rootRemoved();
        },
        Qt::QueuedConnection);
}

void VKLSpaceChangeObserver::notifyBottomStatusbarChanged()
{
    m_content.setBottomStatusVisible(VKLConf::spaceBottomStatusbarVisible().value());
}
