/*
 * Answers questions about installed applications from a mutex-guarded snapshot, while jobs on a
 * serial queue scan the disk for the next one. A scan takes the current list as its starting
 * point, passes its result to the main thread to be installed and announced, and then brings two
 * cache files up to date from the queue. The manager remembers what it last read from or wrote to
 * those files, so an unchanged result costs no write. Loading has to come before the first scan,
 * which otherwise would start from an empty list.
 */
#include "VKLAppManager.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Launcher/VKLDesktopEntryMemoFile.h"
#include "Launcher/VKLLauncherChanges.h"
#include "Platform/Desktop/DesktopEntryIndex.h"
#include "Platform/Desktop/MimeAssociations.h"
#include "Platform/Desktop/XdgKeyFile.h"
#include "Platform/Files/DeferredSync.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Platform/Runtime/XdgDirectories.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <algorithm>
#include <mutex>

// Shared with the lookups installed in the lower layers, which may outlive the manager.
struct VKLAppManager::Snapshot {
    // Guards the three pointers, not what they point to: a reader copies a pointer under the lock
    // and uses the constant object after letting go.
    mutable std::mutex mutex;
    std::shared_ptr<const VKLAppIndexDataCache> cache;
    std::shared_ptr<const platform::DesktopEntryIndex> entries;
    // What the mimeapps.list files say, read by the last scan (or once before the first ends).
    std::shared_ptr<const platform::MimeAssociations> associations;
};

namespace {

// 256 << 20 is 268,435,456 bytes, or 256 MiB, which still fits an int before it is widened.
constexpr qint64 maxCacheSize = 256 << 20;

QString withDesktopSuffix(const QString& identifier)
{
    return identifier.endsWith(QLatin1String(".desktop")) ? identifier
                                                          : identifier + QStringLiteral(".desktop");
}

// Beside the scan's own thread: eight in all at most, never more than the cores.
int readerThreads()
{
    // Sixteen cores give 7 helpers, four give 3 and one gives 0; the scan's own thread is the one
    // taken off.
    return std::clamp(QThread::idealThreadCount(), 1, 8) - 1;
}

} // namespace

VKLAppManager::VKLAppManager()
    : m_cachePath(platform::dataFolder() + QStringLiteral("/appindexes.cache"))
    , m_entriesPath(platform::dataFolder() + QStringLiteral("/appentries.cache"))
    , m_folders(platform::xdgApplicationFolders())
    , m_snapshot(std::make_shared<Snapshot>())
    , m_readers(QStringLiteral("tarnix.app-read"), readerThreads())
    , m_queue(QStringLiteral("tarnix.app-index"))
{
    // m_locale stays unset when the locale yields no candidates. It is set only here, so the
    // worker can read it later without a lock.
    const QString locale = platform::messagesLocale();
    if (!platform::localeCandidates(locale).isEmpty())
        m_locale = locale;
    // An empty list rather than null, because the lookups below dereference the cache without a
    // check, even before load() has run.
    m_snapshot->cache = std::make_shared<const VKLAppIndexDataCache>(VKLAppIndexDataCache::empty());
    m_written.version = 0; // no file yet
    // The services the cache write uses are made first, so they outlive the manager: the end
    // of the program (and of a test) tears down the newest first, and the last write, which
    // follows the scan's result, may still run then.
    platform::FileSystem::shared();
    platform::DeferredSync::shared();
}

VKLAppManager::~VKLAppManager()
{
    // The source is shared by the whole process, so it is taken out before the members go. A
    // lookup already under way holds its own reference to the snapshot.
    platform::DesktopEntryIndex::setSource({});
}

VKLAppManager& VKLAppManager::shared()
{
    static platform::SharedInstance<VKLAppManager> instance;
    return instance.get();
}

void VKLAppManager::load()
{
    // The cache comes first: the scan receives the installed list as its previous one, and the
    // worker compares its result with m_written, which is filled in here.
    loadCache();
    scanIfNeeded();
}

void VKLAppManager::loadCache()
{
    const auto data = platform::readSmallFile(m_cachePath, maxCacheSize);
    auto decoded = data ? VKLAppIndexDataCache::decode(*data) : std::nullopt;
    if (decoded) {
        // Copied before the decoded cache is moved into the snapshot. A file that fails to decode
        // leaves version 0 and the empty list in place.
        m_written.version = decoded->version;
        m_written.locale = decoded->locale;
        m_written.apps = decoded->apps;
        install(std::make_shared<const VKLAppIndexDataCache>(std::move(*decoded)), nullptr,
                nullptr);
    }

    // A weak reference, so the installed source does not keep the snapshot alive; once the manager
    // has gone it answers null, as it does before the first scan's entries arrive.
    const std::weak_ptr<Snapshot> weak = m_snapshot;
    platform::DesktopEntryIndex::setSource(
        [weak]() -> std::shared_ptr<const platform::DesktopEntryIndex> {
            const auto snapshot = weak.lock();
            if (!snapshot)
                return nullptr;
            std::lock_guard lock(snapshot->mutex);
            return snapshot->entries;
        });
}

void VKLAppManager::install(std::shared_ptr<const VKLAppIndexDataCache> cache,
                            std::shared_ptr<const platform::DesktopEntryIndex> entries,
                            std::shared_ptr<const platform::MimeAssociations> associations)
{
    std::lock_guard lock(m_snapshot->mutex);
    m_snapshot->cache = std::move(cache);
    // Null keeps what is there. Loading passes null for both, since the cache file supplies only
    // the list of applications.
    if (entries)
        m_snapshot->entries = std::move(entries);
    if (associations)
        m_snapshot->associations = std::move(associations);
}

std::shared_ptr<const VKLAppIndexDataCache> VKLAppManager::appIndexesCache() const
{
    std::lock_guard lock(m_snapshot->mutex);
    return m_snapshot->cache;
}

std::shared_ptr<const platform::DesktopEntryIndex> VKLAppManager::desktopEntries() const
{
    std::lock_guard lock(m_snapshot->mutex);
    return m_snapshot->entries;
}

void VKLAppManager::scanIfNeeded()
{
    if (m_scanning)
        return;
    // Set before the job is queued and cleared in scanFinished() on the main thread, so requests
    // made in between do not pile up scans.
    m_scanning = true;
    // The settings, the previous list and the hook are copied here on the calling thread, so later
    // changes to them do not reach a scan that is already queued.
    VKLAppIndexScan::Input input{m_folders, VKLConf::cachedSelectedApps().value(),
                                 platform::messagesLocale(), platform::xdgCurrentDesktops(),
                                 appIndexesCache()->apps};
    m_queue.async([this, input = std::move(input), hook = m_scanHook] {
        // Must come before the run: the memo takes earlier reads only while it has met no file.
        seedMemo();
        auto output = VKLAppIndexScan::run(input, m_memo, hook, &m_readers);
        auto cache = std::make_shared<VKLAppIndexDataCache>();
        cache->updateTime = QDateTime::currentSecsSinceEpoch();
        cache->locale = m_locale;
        // The list moves into the cache, so the output passed on to scanFinished() serves only for
        // its entries and associations.
        cache->apps = std::move(output.apps);
        // The menus have the result while the file is written: the write stays on this queue,
        // so the next scan and the manager's end wait for it.
        if (QCoreApplication::instance()) {
            platform::runOnMainThread(&m_context,
                                      [this, cache, output = std::move(output)]() mutable {
                                          scanFinished(std::move(cache), std::move(output));
                                      });
        }
        // The main thread may be using the same cache object by now, so from here on it may only
        // be read.
        writeCacheIfChanged(*cache);
        writeEntriesIfChanged();
    });
}

void VKLAppManager::seedMemo()
{
    if (m_memoSeeded)
        return;
    // Set before the load, so a missing or unreadable file is tried once per run and not at every
    // scan.
    m_memoSeeded = true;
    if (auto reads = VKLDesktopEntryMemoFile::load(m_entriesPath)) {
        // A copy is kept for the comparison in writeEntriesIfChanged(), since seeding consumes the
        // reads.
        m_writtenReads = *reads;
        m_memo.seed(std::move(*reads));
    }
}

void VKLAppManager::writeEntriesIfChanged()
{
    if (m_memo.readsSameFiles(m_writtenReads))
        return;
    auto reads = m_memo.reads();
    // The remembered state moves on only after a successful save; a failed one is tried again
    // after the next scan.
    if (VKLDesktopEntryMemoFile::save(m_entriesPath, reads))
        m_writtenReads = std::move(reads);
}

void VKLAppManager::waitForCacheFile()
{
    // The queue runs its jobs in order, so an empty job returns once the scan queued before it has
    // finished its writes. The main thread is held meanwhile, so that scan's result may still be
    // waiting to be installed.
    m_queue.sync([] {});
}

void VKLAppManager::writeCacheIfChanged(const VKLAppIndexDataCache& cache)
{
    // The save is reached only when the content differs. If it fails, m_written keeps describing
    // the old file and the next scan tries again.
    if (cache.storesSameAs(m_written) || !cache.save(m_cachePath))
        return;
    m_written.version = cache.version;
    m_written.locale = cache.locale;
    m_written.apps = cache.apps;
}

void VKLAppManager::scanFinished(std::shared_ptr<const VKLAppIndexDataCache> cache,
                                 VKLAppIndexScan::Output output)
{
    // Installed before the signal, so listeners find the new list, and the flag is cleared before
    // it too, so a listener's question can start the next scan.
    install(std::move(cache), std::move(output.entries), std::move(output.associations));
    m_scanning = false;
    Q_EMIT VKLLauncherChanges::shared().appIndexUpdated();
}

std::vector<VKLAppIndexDataPtr> VKLAppManager::apps(const QSet<VKLFileOpenType>& types)
{
    scanIfNeeded();
    std::vector<VKLAppIndexDataPtr> result;
    for (const VKLAppIndexDataPtr& app : appIndexesCache()->apps) {
        if (app->shown && app->canOpen(types))
            result.push_back(app);
    }
    return result;
}

std::vector<VKLAppIndexDataPtr> VKLAppManager::applicationsForTypes(const QStringList& mimeTypes)
{
    auto result = apps(VKLFileOpenType::forMimeTypes(mimeTypes));
    // Without a first type there is no default to look for, and the list stays in index order.
    if (mimeTypes.isEmpty() || result.empty())
        return result;
    const auto preferred = defaultApplication(mimeTypes.first());
    if (!preferred)
        return result;
    const auto found = std::find_if(result.begin(), result.end(),
                                    [&](const auto& app) { return app->identifier == *preferred; });
    // Moves the default to the front and keeps the others in order: with C preferred, A B C D
    // becomes C A B D. A default that is hidden or cannot open all the types is not in the list,
    // and nothing moves.
    if (found != result.end())
        std::rotate(result.begin(), found, found + 1);
    return result;
}

std::optional<QString> VKLAppManager::defaultApplication(const QString& mimeType) const
{
    const auto preferred = associations()->defaultApplication(mimeType);
    return preferred ? std::optional(preferred->id) : std::nullopt;
}

std::shared_ptr<const platform::MimeAssociations> VKLAppManager::associations() const
{
    // A menu asks once per selected file: the lists are read by the scans on the worker, and
    // on the main thread at most once, before the first scan ends.
    {
        std::lock_guard lock(m_snapshot->mutex);
        if (m_snapshot->associations)
            return m_snapshot->associations;
    }
    // Runs outside the lock, because desktopEntries() takes the same mutex, which is not
    // recursive, and because reading files under it would hold up other readers.
    auto entries = desktopEntries();
    auto read = std::make_shared<const platform::MimeAssociations>(
        entries ? entries : platform::DesktopEntryIndex::current());
    std::lock_guard lock(m_snapshot->mutex);
    // Checked again, since a scan or another thread may have installed its lists while these were
    // read; the ones already there win.
    if (!m_snapshot->associations)
        m_snapshot->associations = std::move(read);
    return m_snapshot->associations;
}

std::vector<VKLAppIndexServicePtr> VKLAppManager::servicesForTypes(const QStringList& mimeTypes)
{
    scanIfNeeded();
    const auto types = VKLFileOpenType::forMimeTypes(mimeTypes);
    std::vector<VKLAppIndexServicePtr> result;
    for (const VKLAppIndexDataPtr& app : appIndexesCache()->apps) {
        if (!app->shown)
            continue;
        for (auto& service : app->servicesFor(types))
            result.push_back(std::move(service));
    }
    sortServiceItemsByName(result);
    return result;
}

VKLAppIndexDataPtr VKLAppManager::application(const QString& identifier) const
{
    // "editor" and "editor.desktop" find the same application; beyond the suffix the comparison is
    // exact, case included.
    const QString wanted = withDesktopSuffix(identifier);
    for (const VKLAppIndexDataPtr& app : appIndexesCache()->apps) {
        if (app->identifier == wanted)
            return app;
    }
    return nullptr;
}

VKLAppIndexDataPtr VKLAppManager::applicationAtPath(const QString& path) const
{
    // Compares the text of the path as it stands, so another spelling of the same file is not
    // found.
    for (const VKLAppIndexDataPtr& app : appIndexesCache()->apps) {
        if (app->path == path)
            return app;
    }
    return nullptr;
}

VKLAppIndexServicePtr VKLAppManager::service(const QString& id) const
{
    // Hidden applications are searched too, unlike in servicesForTypes(), so a known id still
    // resolves when its application is not shown in menus.
    for (const VKLAppIndexDataPtr& app : appIndexesCache()->apps) {
        for (qsizetype i = 0; i < qsizetype(app->services.size()); ++i) {
            if (app->services[i].id == id)
                return app->service(i);
        }
    }
    return nullptr;
}

QString VKLAppManager::displayName(const QString& identifier) const
{
    const auto app = application(identifier);
    return app ? app->displayName() : QString();
}

QIcon VKLAppManager::icon(const QString& identifier) const
{
    const auto app = application(identifier);
    return app ? app->iconImage() : QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

void VKLAppManager::rememberSelectedApp(const QString& path)
{
    // Files under these folders are found by the walk itself, so only others are remembered. No
    // scan starts here: the file is indexed by the next one that reads the setting.
    for (const QString& folder : m_folders) {
        if (isInDirectory(path, folder, true))
            return;
    }
    QStringList remembered = VKLConf::cachedSelectedApps().value();
    if (remembered.contains(path))
        return;
    remembered.append(path);
    VKLConf::cachedSelectedApps().set(remembered);
}
