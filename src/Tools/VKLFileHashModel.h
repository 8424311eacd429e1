#pragma once

#include "VKLFileHashType.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {
class SerialQueue;
}

// One digest computation of one file and kind.
struct VKLFileHashTask {
    qint64 current = 0;
    qint64 total = 0;
    std::optional<QString> result;
    bool finished() const { return result && current == total; }
};

// The rows of a checksum window and the work behind them: for every file a file row, then one
// row per chosen kind. Files are hashed one after another on the window's own serial queue
// ("tarnix.file-hashing"), each read once for all its missing kinds; finished digests survive
// a change of kinds. Results reach the rows on the main thread as ranged dataChanged, coalesced.
// Destroying the model stops the work without waiting for the file in hand. Main thread.
class VKLFileHashModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IsFileRowRole = Qt::UserRole + 1,
        KindNameRole,      // digest rows: "MD5", "SHA-256", ...
        TaskStateRole,     // digest rows: TaskState
        ProgressValueRole, // bytes read so far
        ProgressTotalRole, // the larger of the file's size and 1
        PathRole,          // the file's path
    };
    enum class TaskState { none, running, done };
    enum class Status { none, success, warn };
    struct Comparison {
        QString text;
        Status status = Status::none;
    };

    explicit VKLFileHashModel(QStringList paths, QObject* parent = nullptr);
    ~VKLFileHashModel() override;

    const QStringList& paths() const { return m_paths; }
    const QList<VKLFileHashType>& types() const { return m_types; }
    // Chooses the kinds (in the order shown) and starts over: the pass in hand stops, then the
    // rows are rebuilt and the missing digests computed.
    void setTypes(const QList<VKLFileHashType>& types);
    // Stops for good (the window closes); no later pass starts.
    void close();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const VKLFileHashTask* task(const QString& path, VKLFileHashType type) const;
    // The digest shown in a row; none for a file row or a digest not known yet.
    std::optional<QString> digestAt(int row) const;
    // Whether a pasted digest matches the one file's digest of the kind its length names.
    Status inputStatus(const QString& text) const;
    // Whether the two files' digests of every chosen kind are equal.
    Comparison compare() const;

    // (n × 34 + 28) × min(files, 5) + 64 + the bottom area.
    static int windowHeight(int kinds, int files, int bottomHeight);
    static QString taskKey(const QString& path, VKLFileHashType type);

Q_SIGNALS:
    // A file was finished and its digests are in place.
    void digestsChanged();
    // A file could not be hashed.
    void hashFailed(const QString& message);

private:
    struct Shared;
    class PassDelegate;
    struct Item {
        int file = 0;
        std::optional<VKLFileHashType> type;
    };

    void rebuild();
    void runPass(const QList<VKLFileHashType>& types, const QSet<QString>& kept);
    void began(const QString& path, const VKLFileHashTypes& types, qint64 total);
    void progressed(const QString& path, const VKLFileHashTypes& types, qint64 current);
    void finished(const QString& path, const std::optional<QString>& error,
                  const std::optional<VKLFileHashResults>& results);
    void markChanged(const QString& path);
    void flushChanges();

    QStringList m_paths;
    QList<VKLFileHashType> m_types;
    QList<Item> m_items;
    QHash<QString, VKLFileHashTask> m_tasks;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<platform::SerialQueue> m_queue;
    int m_firstChanged = -1;
    int m_lastChanged = -1;
};
