/*
 * Presents the files carrying one tag as the children of a virtual folder entry. A load or reload
 * starts a metadata query on the main thread; its signals lead to handleQueryResults, which
 * rebuilds the child list under the entry's lock and then tells the delegate. During gathering,
 * batches pass through showGatheringProgress, which limits how often that rebuild runs. File
 * changes announced by the program are handed to the same query for rechecking.
 */
#include "VKLTagEntry.h"

#include "Core/VKLFileChanges.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/MetadataQuery.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QSet>
#include <QTimer>
#include <QUrl>

namespace {

const QString kTagPrefix = QStringLiteral("tag:");

} // namespace

std::shared_ptr<VKLTagEntry> VKLTagEntry::make(const QString& path, bool loadChildren,
                                               bool hiddenVisible)
{
    // A shared_ptr must own the entry before it loads: reload and handleQueryResults use
    // weak_from_this and shared_from_this, which do not work inside the constructor.
    auto entry = std::make_shared<VKLTagEntry>(Key(), path, hiddenVisible);
    entry->initialize(loadChildren, true);
    entry->observeChanges();
    return entry;
}

VKLTagEntry::VKLTagEntry(Key key, const QString& path, bool hiddenVisible)
    : VKLGatheredEntry(key, path, QString(), hiddenVisible, VKLSortOptions::fromSettings())
    , m_metaQuery(std::make_unique<platform::MetadataQuery>())
{
    // "tag:Work" gives the name "Work"; a path without the prefix, or the bare prefix, leaves the
    // name empty and the entry marked as not existing.
    name = path.startsWith(kTagPrefix) ? path.mid(kTagPrefix.size()) : QString();
    setPath(path);
    // A tag is a search of the files that carry it: one the tag list does not know (another
    // program wrote it) is still found on them.
    isExists = !name.isEmpty();
    QObject::connect(m_metaQuery.get(), &platform::MetadataQuery::didFinishGathering,
                     m_metaQuery.get(), [this] { handleQueryResults(); });
    QObject::connect(m_metaQuery.get(), &platform::MetadataQuery::didUpdate, m_metaQuery.get(),
                     [this] { handleQueryResults(); });
    QObject::connect(m_metaQuery.get(), &platform::MetadataQuery::gatheringProgress,
                     m_metaQuery.get(), [this] { showGatheringProgress(); });
}

void VKLTagEntry::showGatheringProgress()
{
    constexpr qint64 kProgressInterval = 250;
    if (m_progressPending)
        return;
    // The first batch is shown at once, a later one only when 250 ms have passed since the last
    // showing. After a showing at 0 ms, a batch at 100 ms sets a 150 ms timer, and batches at 120
    // and 200 ms are covered by it.
    if (!m_sinceProgressShown.isValid() || m_sinceProgressShown.elapsed() >= kProgressInterval) {
        m_sinceProgressShown.start();
        handleQueryResults();
        return;
    }
    m_progressPending = true;
    QTimer::singleShot(kProgressInterval - m_sinceProgressShown.elapsed(), m_metaQuery.get(),
                       [this] {
                           m_progressPending = false;
                           // If gathering ended during the wait, didFinishGathering has its own
                           // handler for the results, so this showing is dropped.
                           if (!m_metaQuery->isGathering())
                               return;
                           m_sinceProgressShown.start();
                           handleQueryResults();
                       });
}

VKLTagEntry::~VKLTagEntry()
{
    m_metaQuery->stopQuery();
}

void VKLTagEntry::observeChanges()
{
    // The program's own changes reach the query at once (on the next turn: the change's
    // announcer is still at work); the query's walks find the rest. The query is the context:
    // it goes with the entry.
    const VKLFileChanges* changes = &VKLFileChanges::shared();
    platform::MetadataQuery* query = m_metaQuery.get();
    QObject::connect(
        changes, &VKLFileChanges::fileTagsChanged, query,
        [query](const QUrl& url) {
            if (url.isLocalFile())
                query->recheck({platform::pathFromFileUrl(url)});
        },
        Qt::QueuedConnection);
    QObject::connect(
        changes, &VKLFileChanges::fileMoved, query,
        [query](const QString& source, const QString& target) {
            query->recheck({source, target});
        },
        Qt::QueuedConnection);
    QObject::connect(
        changes, &VKLFileChanges::fileChanged, query,
        [query](const QString& path) { query->recheck({path}); }, Qt::QueuedConnection);
}

bool VKLTagEntry::startQuery()
{
    auto& query = *m_metaQuery;
    query.setSearchScopes({platform::realHomeDirectory()});
    query.setPredicate(platform::MetadataPredicate{std::nullopt, name});
    return query.startQuery();
}

void VKLTagEntry::handleQueryResults()
{
    const QStringList results = m_metaQuery->results();
    // The set holds the paths still without an entry; each match removes its path, so a path
    // repeated in the results yields one child.
    QSet<QString> paths(results.begin(), results.end());
    std::vector<VKLFileEntryPtr> children;
    {
        std::lock_guard lock(monitor());
        for (const VKLFileEntryPtr& child : m_children) {
            if (!paths.remove(child->path()))
                continue;
            child->prepare();
            children.push_back(child);
        }
        const VKLFileEntryPtr self = shared_from_this();
        for (const QString& path : results) {
            if (paths.remove(path))
                children.push_back(VKLFileEntry::make(path, self, false, m_hiddenVisible, true));
        }
        m_children = std::move(children);
        m_preparedFolderChildren = false;
        rebuildChildMap();
        sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
    }
    // The delegate is called after the lock's scope has ended, so its reload does not run inside
    // this rebuild's critical section.
    if (const auto owner = delegate())
        owner->reloadIfShowing(shared_from_this());
}

QString VKLTagEntry::localName() const
{
    return name;
}

bool VKLTagEntry::isNotRoot() const
{
    return false;
}

bool VKLTagEntry::isExpandable() const
{
    return false;
}

bool VKLTagEntry::isLocked() const
{
    return true;
}

QString VKLTagEntry::urlString() const
{
    return path();
}

bool VKLTagEntry::loadChildren(bool force)
{
    // True means that children are present or a load was requested; results come through the
    // query's signals. A tag without matches keeps an empty list, so each unforced call requests
    // again.
    if (!force && !m_children.empty())
        return true;
    reload();
    return true;
}

void VKLTagEntry::reload()
{
    // The weak pointer keeps a waiting call from prolonging the entry's life; if the entry is gone
    // when the call runs, nothing starts.
    const std::weak_ptr<VKLFileEntry> weak = weak_from_this();
    platform::runOnMainThread(m_metaQuery.get(), [weak] {
        if (const auto entry = std::static_pointer_cast<VKLTagEntry>(weak.lock()))
            entry->startQuery();
    });
}

bool VKLTagEntry::prepare()
{
    return true;
}

void VKLTagEntry::prepareExtra() {}

VKLFileEntryPtr VKLTagEntry::findEntryForPath(const QString& path)
{
    return childForPath(path);
}
