#include "VKLTrashService.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLFileChanges.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/FolderWatcher.h"
#include "Platform/Files/Trash.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// Changes come in bursts (a record, then its item): they are told once they settle.
constexpr int kSettleMs = 150;
const QString kInfoSuffix = QStringLiteral(".trashinfo");

platform::SharedInstance<VKLTrashService>& instance()
{
    static platform::SharedInstance<VKLTrashService> shared;
    return shared;
}

bool liesIn(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

VKLTrashService& VKLTrashService::shared()
{
    return instance().get();
}

VKLTrashService::VKLTrashService()
    : m_pool(std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.trash"), 2))
    , m_watcher(std::make_unique<platform::FolderWatcher>())
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { check(); });
    connect(m_watcher.get(), &platform::FolderWatcher::changed, this,
            [this](const QString& path) { folderChanged(path); });
    connect(m_watcher.get(), &platform::FolderWatcher::moved, this,
            [this](const QString& from, const QString& to) {
                folderChanged(from);
                folderChanged(to);
            });
    connect(m_watcher.get(), &platform::FolderWatcher::reloadNeeded, this, [this] { rereadAll(); });
    connect(&VKLFileChanges::shared(), &VKLFileChanges::volumesChanged, this,
            [this] { rereadAll(); });
    check();
}

VKLTrashService::~VKLTrashService()
{
    m_pool->join();
}

QStringList VKLTrashService::volumeRoots()
{
    QStringList roots;
    if (const auto volumes = VKLDataCenter::shared().fileVolumes()) {
        for (const VKLVolume& volume : *volumes)
            roots << volume.root;
    }
    return roots;
}

void VKLTrashService::run(std::function<void()> work)
{
    m_pool->run(std::move(work));
}

void VKLTrashService::refresh()
{
    rereadAll();
}

void VKLTrashService::rereadItems(const QStringList& itemPaths)
{
    if (!itemPaths.isEmpty())
        Q_EMIT itemsChanged(itemPaths);
}

void VKLTrashService::rereadAll()
{
    m_rereadAll = true;
    m_changedItems.clear();
    m_settle.start();
}

void VKLTrashService::check()
{
    if (m_checking) {
        m_checkAgain = true;
        return;
    }
    m_checking = true;
    QPointer<VKLTrashService> self(this);
    m_pool->run([self, roots = volumeRoots()] {
        const QStringList wanted = foldersToWatch(VKLTrashScan::trashFolders(roots));
        const bool full = VKLTrashScan::holdsAnything(roots);
        platform::runOnMainThread([self, wanted, full] {
            if (self)
                self->checked(wanted, full);
        });
    });
}

void VKLTrashService::checked(const QStringList& wanted, bool full)
{
    m_checking = false;
    const QString home = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    m_aboveHome = wanted.value(0) == home ? QString() : wanted.value(0);
    // What changed in a folder before its watch began was not seen: one more look covers it.
    const bool watchesAdded = watch(wanted);
    if (watchesAdded) {
        m_checkAgain = true;
        m_rereadAll = true;
    }
    if (full != m_full) {
        m_full = full;
        Q_EMIT fullnessChanged(full);
    }
    // Told only now that the watches are in place, so what a reading misses is seen later; not
    // before the look that covers the new watches, or a shown Trash would read every record
    // twice at the start, the second time while its user may already be putting them back.
    if (!watchesAdded)
        tellChanges();
    if (m_checkAgain) {
        m_checkAgain = false;
        check();
    }
}

void VKLTrashService::tellChanges()
{
    if (std::exchange(m_rereadAll, false)) {
        m_changedItems.clear();
        Q_EMIT changed();
    } else if (!m_changedItems.isEmpty()) {
        const QSet<QString> items = std::exchange(m_changedItems, {});
        Q_EMIT itemsChanged(QStringList(items.begin(), items.end()));
    }
}

QStringList VKLTrashService::foldersToWatch(const QStringList& trashFolders)
{
    QStringList wanted;
    const QString home = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    // A home trash not made yet: the nearest folder above it that exists tells when it comes.
    if (!trashFolders.contains(home)) {
        QString ancestor = platform::parentFolder(home);
        while (!QFileInfo(ancestor).isDir() && platform::parentFolder(ancestor) != ancestor)
            ancestor = platform::parentFolder(ancestor);
        wanted << ancestor;
    }
    // A "files" or "info" folder not there yet is made in its trash folder, which is watched.
    for (const QString& folder : trashFolders)
        wanted << folder << folder + QStringLiteral("/files") << folder + QStringLiteral("/info");
    return wanted;
}

bool VKLTrashService::watch(const QStringList& wanted)
{
    for (const QString& folder : std::as_const(m_watched)) {
        if (!wanted.contains(folder))
            m_watcher->unwatch(folder);
    }
    QStringList watched;
    bool added = false;
    for (const QString& folder : wanted) {
        // A watched folder that was removed meanwhile is no longer watched: it is watched anew.
        if (m_watched.contains(folder) && m_watcher->isWatching(folder)) {
            watched << folder;
        } else if (m_watcher->watch(folder)) {
            watched << folder;
            added = true;
        }
    }
    m_watched = watched;
    return added;
}

void VKLTrashService::folderChanged(const QString& path)
{
    // Of a folder watched above a home trash not made yet, only the way down to it matters.
    // The home trash is looked up only then: a put back of thousands of items brings two
    // changes for each.
    if (platform::parentFolder(path) == m_aboveHome &&
        !liesIn(platform::Trash(platform::FileSystem::shared()).homeTrashFolder(), path))
        return;
    m_settle.start();
    if (m_rereadAll)
        return;
    const QString folder = platform::parentFolder(path);
    const QString name = platform::nameOfPath(path);
    if (isTrashPart(folder, QStringLiteral("files"))) {
        m_changedItems.insert(path);
    } else if (isTrashPart(folder, QStringLiteral("info"))) {
        // Anything else in "info" is no record: a scan passes it by, and so does a change.
        if (name.endsWith(kInfoSuffix) && name.size() > kInfoSuffix.size())
            m_changedItems.insert(platform::parentFolder(folder) + QStringLiteral("/files/") +
                                  name.chopped(kInfoSuffix.size()));
    } else if (!isTrashFolder(folder) || name == QLatin1String("files") ||
               name == QLatin1String("info")) {
        // A trash, or its "files" or "info", came or went. A trash's other folders (a put
        // back's holding folder, the sizes' cache) list no item.
        m_rereadAll = true;
    }
}

bool VKLTrashService::isTrashFolder(const QString& folder) const
{
    return m_watched.contains(folder + QStringLiteral("/files"));
}

bool VKLTrashService::isTrashPart(const QString& folder, const QString& part) const
{
    return platform::nameOfPath(folder) == part && m_watched.contains(folder) &&
           isTrashFolder(platform::parentFolder(folder));
}
