/*
 * Keeps a live list of the files whose names or tags fit a predicate. A start walks the scopes on
 * a detached worker thread, which posts batches of hits and then a final result to the main
 * thread, where they enter the results and are announced by signals. Each walk has a generation
 * number and a cancel flag of its own, so work from a walk given up is dropped on arrival. A timer
 * repeats the walk, and single paths can be rechecked between walks or during one. The predicate
 * must be set before the query starts.
 */
#include "MetadataQuery.h"

#include "FileName.h"
#include "FilePath.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/StandardLocations.h"
#include "TagIndex.h"

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace platform {

namespace {

constexpr int kDefaultRefreshInterval = 5 * 60 * 1000;

bool liesWithin(const QString& path, const QString& scope)
{
    // The closing slash makes the prefix end at a whole name: "/home/ab" does not lie within
    // "/home/a", while "/home/a/b" does.
    const QString prefix = scope.endsWith(u'/') ? scope : scope + u'/';
    return path == scope || path.startsWith(prefix);
}

// The hits of a batch not delivered before; `delivered` learns them.
MetadataHits withoutRepeats(MetadataHits batch, QSet<QString>& delivered)
{
    MetadataHits fresh;
    for (const QString& path : std::as_const(batch.paths)) {
        if (!delivered.contains(path)) {
            delivered.insert(path);
            fresh.add(path, batch.folders.contains(path));
        }
    }
    return fresh;
}

} // namespace

MetadataQuery::MetadataQuery(QObject* parent)
    : QObject(parent)
{
    m_refreshTimer.setInterval(kDefaultRefreshInterval);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        // A tick that comes while a walk is still running is skipped: startWalk would cancel that
        // walk, and one slower than the interval would never finish.
        if (m_started && !m_gathering && !walking())
            startWalk();
    });
}

MetadataQuery::~MetadataQuery()
{
    cancelWalk();
}

// Starts no walk: rechecks use the new predicate at once, a running walk keeps the copy it was
// given.
void MetadataQuery::setPredicate(std::optional<MetadataPredicate> predicate)
{
    m_predicate = std::move(predicate);
}

void MetadataQuery::setSearchScopes(QStringList scopes)
{
    m_scopes = std::move(scopes);
}

void MetadataQuery::setRefreshInterval(int milliseconds)
{
    m_refreshTimer.setInterval(std::max(milliseconds, 0));
    // Zero or less turns the refresh off, and finishWalk then leaves the timer stopped. A positive
    // interval does not start a stopped timer; the end of the next walk does.
    if (milliseconds <= 0)
        m_refreshTimer.stop();
}

QStringList MetadataQuery::effectiveScopes() const
{
    return m_scopes.isEmpty() ? QStringList{realHomeDirectory()} : m_scopes;
}

bool MetadataQuery::inScope(const QString& path) const
{
    const QStringList scopes = effectiveScopes();
    return std::any_of(scopes.begin(), scopes.end(),
                       [&](const QString& scope) { return liesWithin(path, scope); });
}

bool MetadataQuery::startQuery()
{
    if (m_started)
        return true;
    if (!m_predicate)
        return false;
    m_started = true;
    m_gathering = true;
    startWalk();
    return true;
}

// The results stay. A later start gathers again, and the end of its walk drops those no longer
// found.
void MetadataQuery::stopQuery()
{
    cancelWalk();
    m_refreshTimer.stop();
    m_started = false;
    m_gathering = false;
}

void MetadataQuery::cancelWalk()
{
    // Raising the number disowns work already posted but not yet run, which the flag alone cannot
    // call back. The worker shares ownership of the flag, so it may go on reading it after the
    // reset below.
    ++m_generation;
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
}

void MetadataQuery::startWalk()
{
    cancelWalk();
    m_recheckedDuringWalk.clear();
    // When gathering starts from no results, the batches alone build the list: the walker need not
    // keep what it found, and finishWalk replaces nothing.
    m_walkAddsOnly = m_gathering && m_results.isEmpty();
    if (m_walkAddsOnly) {
        m_resultSet.clear();
        m_resultSetMade = false;
    }
    const quint64 generation = m_generation;
    // A new flag for each walk: clearing the old one for reuse would set a cancelled worker going
    // again.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const MetadataPredicate predicate = *m_predicate;
    const QStringList known = predicate.tag ? TagIndex::shared().paths() : QStringList();
    // The worker is never joined: it reaches the query only through the main thread, and only
    // while the query lives and still waits for this walk.
    const QPointer<MetadataQuery> self(this);
    auto post = [self, generation](std::function<void(MetadataQuery&)> work) {
        runOnMainThread([self, generation, work = std::move(work)] {
            if (isMainThread() && self && self->m_generation == generation)
                work(*self);
        });
    };
    // The worker gets copies of the predicate, scopes and settings, so setters called meanwhile on
    // the query do not reach into a running walk.
    std::thread([cancel = m_cancel, predicate, scopes = effectiveScopes(), known, post,
                 stays = m_staysOnFileSystem, addsOnly = m_walkAddsOnly] {
        // One scope walked without following links never yields a path twice; scopes may
        // overlap, so the paths of several are sifted here, off the main thread.
        QSet<QString> delivered;
        const bool mayRepeat = scopes.size() > 1;
        MetadataWalker walker(predicate, *cancel, [&](MetadataHits batch) {
            if (mayRepeat)
                batch = withoutRepeats(std::move(batch), delivered);
            if (!*cancel && !batch.isEmpty())
                post([batch = std::move(batch)](MetadataQuery& query) { query.addBatch(batch); });
        });
        walker.setStaysOnFileSystem(stays);
        walker.setKeepsFound(!addsOnly);
        walker.checkKnown(known);
        walker.flush();
        // A name alone needs no tags read: the faster walk serves it.
        if (!predicate.tag && known.isEmpty()) {
            walker.walkScopesInParallel(scopes);
        } else {
            for (const QString& scope : scopes)
                walker.walkScope(scope);
        }
        walker.flush();
        // A cancelled walk has seen only part of the scopes; taken as a full result, it would
        // remove every match it had not reached.
        if (*cancel)
            return;
        WalkResult result{std::move(walker.found), std::move(walker.foundFolders),
                          std::move(walker.tagged), std::move(walker.untaggedKnown)};
        post([result = std::move(result)](MetadataQuery& query) {
            query.finishWalk(query.m_generation, result);
        });
    }).detach();
}

void MetadataQuery::addBatch(const MetadataHits& batch)
{
    bool added = false;
    if (!m_resultSetMade) {
        // Nothing but this walk's batches has added results yet: the batch is all new.
        m_results.append(batch.paths);
        m_folderResults.unite(batch.folders);
        added = !batch.isEmpty();
    } else {
        QSet<QString>& known = resultSet();
        for (const QString& path : batch.paths) {
            if (!known.contains(path)) {
                known.insert(path);
                m_results.append(path);
                if (batch.folders.contains(path))
                    m_folderResults.insert(path);
                added = true;
            }
        }
    }
    // While gathering, each batch is announced, even one that adds nothing; afterwards only a
    // batch with new paths is.
    if (m_gathering)
        Q_EMIT gatheringProgress();
    else if (added)
        Q_EMIT didUpdate();
}

void MetadataQuery::finishWalk(quint64 generation, const WalkResult& result)
{
    if (generation != m_generation)
        return;
    m_cancel.reset();
    // The index learns the walk's tags before the rechecks below, which ask it whether a path
    // outside the scopes counts.
    if (m_predicate && m_predicate->tag)
        TagIndex::shared().updateAll(result.tagged, result.untaggedKnown);
    const bool first = m_gathering;
    const QStringList before = m_results;
    // A walk that started from no results brought every match in its batches already.
    if (!m_walkAddsOnly)
        replaceResults(result.found, result.foundFolders);
    // The walk may have passed these paths before they changed, so its result can be older than
    // their recheck. They are judged once more, after the results were replaced.
    const QStringList rechecked(m_recheckedDuringWalk.begin(), m_recheckedDuringWalk.end());
    m_recheckedDuringWalk.clear();
    m_gathering = false;
    if (m_refreshTimer.interval() > 0)
        m_refreshTimer.start();
    if (first) {
        // Gathering is already marked as over, so recheck would emit didUpdate ahead of
        // didFinishGathering; the blocker keeps it silent.
        const QSignalBlocker quiet(this);
        recheck(rechecked);
    } else {
        recheck(rechecked);
    }
    if (first)
        Q_EMIT didFinishGathering();
    else if (m_results != before)
        Q_EMIT didUpdate();
}

// Results still found keep their order and new ones follow, in no set order: with results a, b, c
// and found c, a, d the list becomes a, c, d.
void MetadataQuery::replaceResults(const QSet<QString>& found, const QSet<QString>& folders)
{
    m_folderResults = folders;
    QStringList kept;
    for (const QString& path : std::as_const(m_results)) {
        if (found.contains(path))
            kept.append(path);
    }
    // Taken while m_results still holds the old list, from which the set may have to be built;
    // both are overwritten only after the loop.
    const QSet<QString>& known = resultSet();
    for (const QString& path : found) {
        if (!known.contains(path))
            kept.append(path);
    }
    m_results = std::move(kept);
    m_resultSet = found;
    m_resultSetMade = true;
}

QSet<QString>& MetadataQuery::resultSet()
{
    if (!m_resultSetMade) {
        m_resultSet = QSet<QString>(m_results.begin(), m_results.end());
        m_resultSetMade = true;
    }
    return m_resultSet;
}

void MetadataQuery::recheck(const QStringList& paths)
{
    if (!m_started || !m_predicate || paths.isEmpty())
        return;
    // Judged now and again when the walk ends, since its result would otherwise overwrite this
    // answer.
    if (walking())
        m_recheckedDuringWalk.unite(QSet<QString>(paths.begin(), paths.end()));
    const MetadataMatcher matcher(*m_predicate);
    QSet<QString>& known = resultSet();
    bool changed = false;
    for (const QString& path : paths) {
        const QByteArray native = encodeFileName(path);
        struct stat facts {};
        // lstat looks at the link itself, so a link whose target is gone still exists here and can
        // match.
        const bool exists = ::lstat(native.constData(), &facts) == 0;
        // The tag index's paths count wherever they lie, as they do in a walk.
        const bool eligible =
            inScope(path) || (matcher.readsTags() && TagIndex::shared().contains(path));
        // The order saves reading: tags are read only for a path that exists and is eligible, and
        // only when the predicate needs them.
        const bool match =
            exists && eligible &&
            matcher.matches(lastNameOf(path),
                            matcher.readsTags() ? tagsOfNativePath(native) : QStringList());
        if (match && !known.contains(path)) {
            known.insert(path);
            m_results.append(path);
            if (leadsToFolder(native, facts.st_mode))
                m_folderResults.insert(path);
            changed = true;
        } else if (!match && known.contains(path)) {
            known.remove(path);
            m_results.removeOne(path);
            m_folderResults.remove(path);
            changed = true;
        }
    }
    if (changed && !m_gathering)
        Q_EMIT didUpdate();
    else if (changed)
        Q_EMIT gatheringProgress();
}

bool MetadataQuery::matches(const MetadataPredicate& predicate, const QString& name,
                            const QStringList& tags)
{
    // Builds a matcher for this one call; recheck makes one for its whole list instead.
    return MetadataMatcher(predicate).matches(name, tags);
}

QStringList MetadataQuery::tagsOf(const QString& path)
{
    return tagsOfNativePath(encodeFileName(path));
}

} // namespace platform
