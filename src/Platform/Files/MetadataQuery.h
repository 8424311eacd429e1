#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace platform {

// What a query looks for: a name pattern (wildcards, case ignored) and/or a tag; an item must
// satisfy every part given.
struct MetadataPredicate {
    std::optional<QString> namePattern;
    std::optional<QString> tag;

    bool operator==(const MetadataPredicate&) const = default;
};

// Our stand-in for the desktop search service: a live query over folders. Starting it walks the
// scopes on a worker (no links followed, pseudo file systems and hidden folders skipped; the
// paths known to the tag index are checked first, so tagged items come at once), delivering
// results in batches on the main thread. Once gathered, the query stays live: rechecked paths
// change the results at once, and a periodic walk brings in what others changed. Main thread.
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
    struct Walk;

    void startWalk();
    void finishWalk(quint64 generation, const QSet<QString>& found);
    void addBatch(quint64 generation, const QStringList& batch);
    void cancelWalk();
    void replaceResults(const QSet<QString>& found);
    QStringList effectiveScopes() const;
    bool inScope(const QString& path) const;

    std::optional<MetadataPredicate> m_predicate;
    QStringList m_scopes;
    QStringList m_results;
    QSet<QString> m_resultSet;
    // Paths rechecked while a walk ran: the walk's view of them may be older.
    QSet<QString> m_recheckedDuringWalk;
    bool m_started = false;
    bool m_gathering = false;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic_bool> m_cancel;
    std::thread m_worker;
    QTimer m_refreshTimer;
};

} // namespace platform
