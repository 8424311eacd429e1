#pragma once

#include "Platform/Runtime/SerialQueue.h"
#include "Platform/Runtime/WorkerPool.h"
#include "VKLAppIndexData.h"
#include "VKLAppIndexDataCache.h"
#include "VKLAppIndexScan.h"

#include <QIcon>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class DesktopEntryIndex;
class MimeAssociations;
} // namespace platform

// The index of the installed applications and their Services (desktop actions). It starts
// from the file appindexes.cache in the data folder and scans again on a worker whenever a
// menu asks while no scan runs; askers are answered at once from the index as it stands. The
// run's first scan starts from what the last run read of each desktop file (appentries.cache),
// so only the files changed since are parsed.
// Readers get an immutable snapshot, replaced whole on the main thread when a scan ends, so a
// reader never sees a list half updated. Every failure passes silently: a cache that does not
// decode is ignored and rewritten by the scan.
class VKLAppManager {
public:
    VKLAppManager();
    ~VKLAppManager();
    static VKLAppManager& shared();

    QString appIndexesCachePath() const { return m_cachePath; }
    // What the scans read from each desktop file (VKLDesktopEntryMemoFile), beside the index.
    QString appEntriesCachePath() const { return m_entriesPath; }
    // The applications folders, most important first (an earlier one wins an ID).
    const QStringList& appsFolders() const { return m_folders; }
    // The locale the names are read for; none in the C locale.
    const std::optional<QString>& locale() const { return m_locale; }

    // Main thread, once at start: reads the cache, installs the index where the lower layers
    // look applications up (desktop openers, iCloud libraries) and starts a scan.
    void load();
    // Starts a scan unless one runs; returns at once.
    void scanIfNeeded();
    bool isScanning() const { return m_scanning; }
    // Waits until the cache file holds what the last scan found: a scan hands its result over
    // first and writes the file after. Main thread.
    void waitForCacheFile();

    // The index as it stands; never null after load(). Any thread.
    std::shared_ptr<const VKLAppIndexDataCache> appIndexesCache() const;
    // The launchable desktop entries of the last scan; null before the first one ends.
    std::shared_ptr<const platform::DesktopEntryIndex> desktopEntries() const;

    // --- What menus ask (main thread); each starts a scan when none runs. Lists leave out
    // applications not shown in menus (NoDisplay, OnlyShowIn, NotShowIn).

    // The applications that open every file of the set, in index order.
    std::vector<VKLAppIndexDataPtr> apps(const QSet<VKLFileOpenType>& types);
    // The same for MIME types, the default application of the first type first.
    std::vector<VKLAppIndexDataPtr> applicationsForTypes(const QStringList& mimeTypes);
    // The desktop-file ID of the desktop's default application of a MIME type, as the
    // mimeapps.list files and the index's entries give it; none when there is none. Answered
    // from what the last scan read, so asking for many files costs no file access. Any thread.
    std::optional<QString> defaultApplication(const QString& mimeType) const;
    // The Services that apply to every type, sorted by title (stable).
    std::vector<VKLAppIndexServicePtr> servicesForTypes(const QStringList& mimeTypes);

    // --- Lookups (any thread; no scan).
    // By desktop-file ID (".desktop" may be left out); shown or not.
    VKLAppIndexDataPtr application(const QString& identifier) const;
    VKLAppIndexDataPtr applicationAtPath(const QString& path) const;
    // By its id, "<desktop-file ID>/<action>".
    VKLAppIndexServicePtr service(const QString& id) const;
    // The application's name in the user's language; empty when unknown.
    QString displayName(const QString& identifier) const;
    // Its icon, else the generic application icon. Main thread.
    QIcon icon(const QString& identifier) const;

    // Remembers a desktop file the user picked outside the applications folders, so that the
    // next scan indexes it.
    void rememberSelectedApp(const QString& path);

    // Tests: runs on the worker in the middle of every scan.
    void setScanHook(std::function<void()> hook) { m_scanHook = std::move(hook); }

private:
    struct Snapshot;
    // Reads the cache and installs the lookups for the lower layers.
    void loadCache();
    void install(std::shared_ptr<const VKLAppIndexDataCache> cache,
                 std::shared_ptr<const platform::DesktopEntryIndex> entries,
                 std::shared_ptr<const platform::MimeAssociations> associations);
    std::shared_ptr<const platform::MimeAssociations> associations() const;
    void scanFinished(std::shared_ptr<const VKLAppIndexDataCache> cache,
                      VKLAppIndexScan::Output output);
    // Worker: writes the cache when what it holds changed.
    void writeCacheIfChanged(const VKLAppIndexDataCache& cache);
    // Worker, before the run's first scan: what the last run read from each desktop file.
    void seedMemo();
    // Worker: writes what the scans read when a file was read again, came or went.
    void writeEntriesIfChanged();

    QString m_cachePath;
    QString m_entriesPath;
    QStringList m_folders;
    std::optional<QString> m_locale;
    bool m_scanning = false;
    std::shared_ptr<Snapshot> m_snapshot;
    std::function<void()> m_scanHook;
    // Worker-only while a scan runs.
    VKLDesktopEntryMemo m_memo;
    bool m_memoSeeded = false;
    VKLDesktopEntryMemo::Reads m_writtenReads; // what the entries' file holds
    VKLAppIndexDataCache m_written;            // what the cache file holds (version 0: none yet)
    QObject m_context;                         // drops a late result once the manager is gone
    // The scan's helpers for many entries; joined before the scan's queue lets the manager go.
    platform::WorkerPool m_readers;
    platform::SerialQueue m_queue; // last: joined before the rest goes
};
