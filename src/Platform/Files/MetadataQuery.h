#pragma once

#include "MetadataWalker.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

namespace platform {

// Our stand-in for the desktop search service: a live query over folders. Starting it walks the
// scopes on a worker (MetadataWalker; for a tag, the paths of the tag index are checked first
// wherever they lie, so the program's own tags come at once), delivering results in batches on
// the main thread as they are found. Once gathered, the query stays live: rechecked paths
// change the results at once, and a periodic walk brings in what others changed (what it finds
// shows at once, what it no longer finds goes when it ends). A walk is cancelled without
// waiting for it: a walk stuck in a hung file system never holds up the main thread, it ends
// on its own later and its results are dropped. Main thread.
class MetadataQuery : public QObject {
    Q_OBJECT

public:
    explicit MetadataQuery(QObject* parent = nullptr);
    ~MetadataQuery() override;

    void setPredicate(std::optional<MetadataPredicate> predicate);
    const std::optional<MetadataPredicate>& predicate() const { return m_predicate; }
    // The folders walked; empty means the home folder.
    void setSearchScopes(QStringList scopes);
    const QStringList& searchScopes() const { return m_scopes; }
    // Whether a walk stays on the file system of each scope; off by default.
    void setStaysOnFileSystem(bool stays) { m_staysOnFileSystem = stays; }
    // The time between walks once gathered; 0 walks only at the start.
    void setRefreshInterval(int milliseconds);

    // Starts gathering; a running query is not started again. False without a predicate.
    bool startQuery();
    // Stops gathering and live updates; the results stay.
    void stopQuery();
    bool isStarted() const { return m_started; }
    bool isGathering() const { return m_gathering; }

    // The paths found, in the order they were found.
    const QStringList& results() const { return m_results; }
    // The folders among them (links to folders too), as the walk saw them.
    const QSet<QString>& folderResults() const { return m_folderResults; }
    // Reads the paths again now (after the program changed their tags, moved or removed them)
    // and updates the results.
    void recheck(const QStringList& paths);

    // Whether an item with the name and tags satisfies the predicate.
    static bool matches(const MetadataPredicate& predicate, const QString& name,
                        const QStringList& tags);
    // The item's tags ("user.xdg.tags", comma-separated; a link's own); empty when none.
    static QStringList tagsOf(const QString& path);

Q_SIGNALS:
    // A batch of results arrived while gathering.
    void gatheringProgress();
    void didFinishGathering();
    // The results changed after gathering.
    void didUpdate();

private:
    struct WalkResult {
        QSet<QString> found;
        QSet<QString> foundFolders;
        QSet<QString> tagged;
        QSet<QString> untaggedKnown;
    };

    void startWalk();
    void finishWalk(quint64 generation, const WalkResult& result);
    void addBatch(const MetadataHits& batch);
    void cancelWalk();
    void replaceResults(const QSet<QString>& found, const QSet<QString>& folders);
    // The results as a set, made from the list when first needed.
    QSet<QString>& resultSet();
    QStringList effectiveScopes() const;
    bool inScope(const QString& path) const;
    bool walking() const { return m_cancel != nullptr; }

    std::optional<MetadataPredicate> m_predicate;
    QStringList m_scopes;
    QStringList m_results;
    // Left unmade while a first walk only appends (its worker drops repeats), so a batch costs
    // the main thread no hashing; made once something asks whether a path is among the results.
    QSet<QString> m_resultSet;
    bool m_resultSetMade = true;
    QSet<QString> m_folderResults;
    // Paths rechecked while a walk ran: the walk's view of them may be older.
    QSet<QString> m_recheckedDuringWalk;
    bool m_staysOnFileSystem = false;
    bool m_started = false;
    bool m_gathering = false;
    // The running walk began with no results: its batches hold everything it finds.
    bool m_walkAddsOnly = false;
    quint64 m_generation = 0;
    // Set while a walk runs; the walk holds it too and stops when it turns true.
    std::shared_ptr<std::atomic_bool> m_cancel;
    QTimer m_refreshTimer;
};

} // namespace platform
