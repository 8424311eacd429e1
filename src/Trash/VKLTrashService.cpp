#include "VKLTrashService.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLFileChanges.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FolderWatcher.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QPointer>

namespace {

// Changes come in bursts (a record, then its item): they are told once they settle.
constexpr int kSettleMs = 150;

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
    connect(&m_settle, &QTimer::timeout, this, [this] {
        check();
        Q_EMIT changed();
    });
    connect(m_watcher.get(), &platform::FolderWatcher::changed, this,
            [this](const QString& path) { folderChanged(path); });
    connect(m_watcher.get(), &platform::FolderWatcher::moved, this,
            [this](const QString& from, const QString& to) {
                folderChanged(from);
                folderChanged(to);
            });
    connect(m_watcher.get(), &platform::FolderWatcher::reloadNeeded, this,
            [this] { m_settle.start(); });
    connect(&VKLFileChanges::shared(), &VKLFileChanges::volumesChanged, this,
            [this] { m_settle.start(); });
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

void VKLTrashService::scan(const QObject* context, std::function<void(VKLTrashScan::Result)> done)
{
    m_pool->run([roots = volumeRoots(), context = QPointer<const QObject>(context),
                 done = std::move(done)]() mutable {
        auto result = std::make_shared<VKLTrashScan::Result>(VKLTrashScan::scan(roots));
        platform::runOnMainThread([context, done = std::move(done), result] {
            if (context)
                done(std::move(*result));
        });
    });
}

void VKLTrashService::run(std::function<void()> work)
{
    m_pool->run(std::move(work));
}

void VKLTrashService::refresh()
{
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
        const QStringList folders = VKLTrashScan::trashFolders(roots);
        const bool full = VKLTrashScan::holdsAnything(roots);
        platform::runOnMainThread([self, folders, full] {
            if (!self)
                return;
            self->m_checking = false;
            self->watchTrashes(folders);
            if (full != self->m_full) {
                self->m_full = full;
                Q_EMIT self->fullnessChanged(full);
            }
            if (self->m_checkAgain) {
                self->m_checkAgain = false;
                self->check();
            }
        });
    });
}

void VKLTrashService::watchTrashes(const QStringList& folders)
{
    QStringList wanted;
    const QString home = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    // The home trash may not exist yet: its parent tells when it is made (and is made for that,
    // as every program of the desktop keeps its data there).
    try {
        platform::FileSystem::shared().createDirectory(platform::parentFolder(home), true);
    } catch (const platform::FileError&) {
        // Unwatched then: the next check looks again.
    }
    wanted << platform::parentFolder(home);
    for (const QString& folder : folders)
        wanted << folder << folder + QStringLiteral("/files") << folder + QStringLiteral("/info");
    for (const QString& folder : std::as_const(m_watched)) {
        if (!wanted.contains(folder))
            m_watcher->unwatch(folder);
    }
    QStringList watched;
    for (const QString& folder : std::as_const(wanted)) {
        if (m_watched.contains(folder) || m_watcher->watch(folder))
            watched << folder;
    }
    m_watched = watched;
}

void VKLTrashService::folderChanged(const QString& path)
{
    const QString home = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    // Of the home trash's parent only the trash itself matters.
    if (platform::parentFolder(path) == platform::parentFolder(home) && !liesIn(path, home))
        return;
    m_settle.start();
}
