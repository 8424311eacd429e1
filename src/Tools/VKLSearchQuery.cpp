/*
 * Runs a name search and feeds its hits to the rows model in bounded portions. startSearch drops
 * the old query, resets the counters and starts a new one; progress signals arm the batch timer,
 * and takeNewResults moves hits from the query to the model. m_taken marks how far into the
 * query's results the model has got. When hits are left over, the turn timer calls takeNewResults
 * again, and the search ends only once the query has finished and m_taken has caught up.
 */
#include "VKLSearchQuery.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLWorkspaceOpener.h"
#include "Platform/Runtime/StandardLocations.h"

#include <algorithm>

namespace {

constexpr int kBatchInterval = 100;
// Rows handed to the model in one turn of the event loop: a few milliseconds of work.
constexpr qsizetype kRowsPerTurn = 4000;

} // namespace

VKLSearchQuery::VKLSearchQuery(QObject* parent)
    : QObject(parent)
{
    // Both timers fire once per start, so takeNewResults and the progress handler decide whether
    // another round follows.
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchInterval);
    connect(&m_batchTimer, &QTimer::timeout, this, &VKLSearchQuery::takeNewResults);
    m_turnTimer.setSingleShot(true);
    m_turnTimer.setInterval(0);
    connect(&m_turnTimer, &QTimer::timeout, this, &VKLSearchQuery::takeNewResults);
}

std::optional<QString> VKLSearchQuery::namePattern(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // "report" becomes "*report*", while "*.txt" stays as typed and so matches only at the end of
    // a name.
    return trimmed.contains(u'*') ? trimmed : u'*' + trimmed + u'*';
}

QStringList VKLSearchQuery::globalScopes()
{
    QStringList roots;
    if (const auto volumes = VKLDataCenter::shared().fileVolumes()) {
        for (const VKLVolume& volume : *volumes)
            roots.append(volume.root);
    }
    return userScopes(platform::realHomeDirectory(), roots);
}

QStringList VKLSearchQuery::userScopes(const QString& home, const QStringList& volumeRoots)
{
    // The added slash makes this a test of whole path parts: "/mnt/ab" is not inside "/mnt/a".
    const auto inside = [](const QString& path, const QString& folder) {
        return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
    };
    QStringList roots{home};
    // An outer folder's path is shorter than those of the folders in it, so "/mnt/a" is taken
    // before "/mnt/a/b" is tested, and the inner one is then dropped as covered.
    QStringList shortestFirst = volumeRoots;
    std::sort(shortestFirst.begin(), shortestFirst.end(),
              [](const QString& a, const QString& b) { return a.size() < b.size(); });
    for (const QString& root : shortestFirst) {
        // The volumes the desktop mounts for its users; the system's own mounts are no one's
        // files, and another user's home is not this user's.
        const bool userVolume = inside(root, QStringLiteral("/media")) ||
                                inside(root, QStringLiteral("/run/media")) ||
                                inside(root, QStringLiteral("/mnt"));
        const bool covered = std::any_of(roots.begin(), roots.end(),
                                         [&](const QString& kept) { return inside(root, kept); });
        if (userVolume && !covered)
            roots.append(root);
    }
    return roots;
}

QStringList VKLSearchQuery::workspaceScopes(const QString& name)
{
    // An open window wins over the stored file, since its panes may have moved on from what was
    // saved.
    if (VKLWorkspaceWindow* window = VKLWorkspaceOpener::shared().openedWorkspaceWindow(name))
        return window->shownRootPaths();
    const auto data = VKLDataCenter::loadSpaceData(VKLDataCenter::shared().spacePath(name));
    if (!data)
        return {};
    const QStringList roots = data->rootPaths();
    return roots.isEmpty() ? QStringList{VKLConf::defaultDirectory().value()} : roots;
}

void VKLSearchQuery::startSearch(const QString& text, const QStringList& scopes)
{
    // The old query goes first; its walk, if still running, delivers nothing more.
    m_query.reset();
    m_batchTimer.stop();
    m_turnTimer.stop();
    m_model.clear();
    m_taken = 0;
    m_queryFinished = false;
    const auto pattern = namePattern(text);
    if (!pattern) {
        // An earlier search may still count as gathering, so a blank text has to end that state
        // too.
        setGathering(false);
        return;
    }
    m_query = std::make_unique<platform::MetadataQuery>();
    m_query->setRefreshInterval(0);
    m_query->setStaysOnFileSystem(true);
    // Progress signals that come while a batch or a left-over turn is pending start nothing, so a
    // burst of them leads to one batch.
    connect(m_query.get(), &platform::MetadataQuery::gatheringProgress, this, [this] {
        if (!m_batchTimer.isActive() && !m_turnTimer.isActive())
            m_batchTimer.start();
    });
    connect(m_query.get(), &platform::MetadataQuery::didFinishGathering, this,
            &VKLSearchQuery::finishGathering);
    m_query->setSearchScopes(scopes.isEmpty() ? globalScopes() : scopes);
    m_query->setPredicate(platform::MetadataPredicate{*pattern, std::nullopt});
    m_query->startQuery();
    setGathering(true);
}

void VKLSearchQuery::takeNewResults()
{
    if (!m_query)
        return;
    const QStringList& results = m_query->results();
    // With 9,000 hits waiting, three calls take 4,000, 4,000 and 1,000 rows.
    const qsizetype count = std::min(results.size() - m_taken, kRowsPerTurn);
    if (count > 0) {
        m_model.append(results.mid(m_taken, count), m_query->folderResults());
        m_taken += count;
    }
    if (m_taken < results.size()) {
        // The turn timer takes over while rows are left; a batch tick as well would only repeat
        // its work.
        m_batchTimer.stop();
        m_turnTimer.start();
    } else if (m_queryFinished) {
        m_query->stopQuery();
        setGathering(false);
    }
}

void VKLSearchQuery::finishGathering()
{
    m_batchTimer.stop();
    // Set before the last hits are taken, because takeNewResults ends the search only when it sees
    // this flag.
    m_queryFinished = true;
    takeNewResults();
}

void VKLSearchQuery::setGathering(bool gathering)
{
    // Listeners hear only real changes: a search started while another gathers emits nothing, nor
    // does a left-over turn after the end.
    if (m_gathering == gathering)
        return;
    m_gathering = gathering;
    Q_EMIT gatheringChanged(gathering);
}
