/*
 * Hashes a list of files in the background and shows the digests as list rows. setTypes() asks the
 * running pass to stop and queues a marker; after it, rebuild() lays out the rows anew on the main
 * thread and queues a pass over the missing digests. PassDelegate brings the engine's reports back
 * to began(), progressed() and finished(), which update m_tasks and mark rows, and flushChanges()
 * announces them. The pass works on copies and on Shared; m_tasks, m_items and the pending row
 * range belong to the main thread.
 */
#include "VKLFileHashModel.h"

#include "Extension/PathString.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SerialQueue.h"
#include "VKLFileDigestEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <atomic>

// What a pass shares with the window: never the model itself, which may be gone by the time
// the pass reads the next chunk.
struct VKLFileHashModel::Shared {
    // Raised by setTypes() to end the pass in hand, lowered by the next pass as it starts.
    std::atomic_bool stop{false};
    // Set once when the window closes; no pass clears it.
    std::atomic_bool closed{false};
    bool stopped() const { return stop || closed; }
};

// The engine's reports of one pass, handed to the main thread in order.
class VKLFileHashModel::PassDelegate final : public VKLFileHashDelegate {
public:
    PassDelegate(QPointer<VKLFileHashModel> model, std::shared_ptr<Shared> shared)
        : m_model(model)
        , m_shared(std::move(shared))
    {}

    void hashDidBegin(const QString& path, const VKLFileHashTypes& types, qint64 total) override
    {
        // Captures copies, since path and types are references that may be gone when the main
        // thread gets to this.
        post([=](VKLFileHashModel& model) { model.began(path, types, total); });
    }
    bool hashDidProgress(const QString& path, const VKLFileHashTypes& types,
                         qint64 current) override
    {
        post([=](VKLFileHashModel& model) { model.progressed(path, types, current); });
        // The flags are read after each chunk, so closing the window ends a pass within one chunk
        // of at most 1 MiB.
        return !m_shared->stopped();
    }
    void hashDidFinish(const QString& path, const std::optional<QString>& error,
                       const std::optional<VKLFileHashResults>& results) override
    {
        post([=](VKLFileHashModel& model) { model.finished(path, error, results); });
    }

private:
    // The guard was made on the main thread and is read only there.
    void post(std::function<void(VKLFileHashModel&)> work)
    {
        platform::runOnMainThread([model = m_model, work = std::move(work)] {
            if (model)
                work(*model);
        });
    }

    QPointer<VKLFileHashModel> m_model;
    std::shared_ptr<Shared> m_shared;
};

VKLFileHashModel::VKLFileHashModel(QStringList paths, QObject* parent)
    : QAbstractListModel(parent)
    , m_paths(std::move(paths))
    , m_shared(std::make_shared<Shared>())
    , m_queue(std::make_shared<platform::SerialQueue>(QStringLiteral("tarnix.file-hashing")))
{}

VKLFileHashModel::~VKLFileHashModel()
{
    // Comes first, so that a running pass gives up at its next check rather than hashing its
    // remaining files.
    close();
    // The queue's end waits for the chunk in hand; let another thread do the waiting.
    platform::SerialQueue::closeInBackground(std::move(m_queue));
}

void VKLFileHashModel::close()
{
    m_shared->closed = true;
}

void VKLFileHashModel::setTypes(const QList<VKLFileHashType>& types)
{
    // Set at once, while m_items keeps the old layout until rebuild(); flushChanges() allows for
    // the mismatch.
    m_types = types;
    m_shared->stop = true;
    // The marker runs after the pass in hand has ended.
    m_queue->async([model = QPointer<VKLFileHashModel>(this), shared = m_shared] {
        if (!shared->closed)
            platform::runOnMainThread([model] {
                if (model)
                    model->rebuild();
            });
    });
}

// With two files and two kinds the rows are file 0, its two digests, file 1, its two digests: six
// in all. markChanged() counts on this fixed stride.
void VKLFileHashModel::rebuild()
{
    beginResetModel();
    m_items.clear();
    for (int file = 0; file < m_paths.size(); ++file) {
        m_items.append({file, std::nullopt});
        for (VKLFileHashType type : std::as_const(m_types))
            m_items.append({file, type});
    }
    // An unfinished entry comes from a run that was stopped, failed, or read a byte count other
    // than the size. Once dropped, it counts as missing and is computed again.
    for (auto it = m_tasks.begin(); it != m_tasks.end();)
        it = it->finished() ? std::next(it) : m_tasks.erase(it);
    endResetModel();
    // The range counted rows of the old layout. A timer still due then sends only what was marked
    // since.
    m_firstChanged = m_lastChanged = -1;
    // compare() may answer differently at once, since kept digests can already cover the new
    // kinds.
    Q_EMIT digestsChanged();
    QSet<QString> kept;
    for (auto it = m_tasks.cbegin(); it != m_tasks.cend(); ++it)
        kept.insert(it.key());
    // Everything is captured by value; the model is only handed to the delegate, never used on the
    // queue's thread.
    m_queue->async([model = QPointer<VKLFileHashModel>(this), types = m_types, kept,
                    paths = m_paths, shared = m_shared] {
        if (shared->closed)
            return;
        shared->stop = false;
        PassDelegate delegate(model, shared);
        VKLFileDigestEngine engine;
        for (const QString& path : paths) {
            if (shared->stopped())
                return;
            VKLFileHashTypes missing;
            for (VKLFileHashType type : types) {
                if (!kept.contains(taskKey(path, type)))
                    missing.insert(type);
            }
            // With MD5 kept and SHA-256 added, the file is read for SHA-256 alone; with nothing
            // missing it is not opened.
            if (!missing.empty())
                engine.computeFileDigests(path, missing, delegate);
        }
    });
}

void VKLFileHashModel::began(const QString& path, const VKLFileHashTypes& types, qint64 total)
{
    for (VKLFileHashType type : types)
        m_tasks.insert(taskKey(path, type), VKLFileHashTask{0, total, std::nullopt});
    markChanged(path);
}

void VKLFileHashModel::progressed(const QString& path, const VKLFileHashTypes& types,
                                  qint64 current)
{
    for (VKLFileHashType type : types) {
        const auto it = m_tasks.find(taskKey(path, type));
        if (it != m_tasks.end())
            it->current = current;
    }
    markChanged(path);
}

void VKLFileHashModel::finished(const QString& path, const std::optional<QString>& error,
                                const std::optional<VKLFileHashResults>& results)
{
    if (error) {
        Q_EMIT hashFailed(*error);
        return;
    }
    // A stopped run ends with empty results. Its entries stay without a digest until rebuild()
    // drops them.
    if (!results || results->empty())
        return;
    for (const auto& [type, digest] : *results) {
        const auto it = m_tasks.find(taskKey(path, type));
        if (it != m_tasks.end())
            it->result = hexString(digest);
    }
    markChanged(path);
    // Sends the digest now instead of after the delay.
    flushChanges();
    Q_EMIT digestsChanged();
}

// The rows of the file's digests; sent on the next turn, together with any others changed.
void VKLFileHashModel::markChanged(const QString& path)
{
    const int file = int(m_paths.indexOf(path));
    if (file < 0 || m_items.isEmpty())
        return;
    // The file's row and its digest rows: with three kinds, file 1 covers rows 4 to 7.
    const int first = file * int(m_types.size() + 1);
    const int last = first + int(m_types.size());
    const bool pending = m_firstChanged >= 0;
    // One range holds everything pending, so changes in files 0 and 2 also announce file 1.
    m_firstChanged = pending ? std::min(m_firstChanged, first) : first;
    m_lastChanged = pending ? std::max(m_lastChanged, last) : last;
    // The first change starts the 50 ms wait; later ones only widen the range.
    if (!pending)
        platform::runOnMainThreadAfter(50, this, [this] { flushChanges(); });
}

void VKLFileHashModel::flushChanges()
{
    if (m_firstChanged < 0)
        return;
    // m_types may already be longer than the rows shown: with four rows and three new kinds, file
    // 1 gives 4 to 7, the end is cut to 3 and nothing is sent.
    const int last = std::min(m_lastChanged, int(m_items.size()) - 1);
    const int first = std::exchange(m_firstChanged, -1);
    m_lastChanged = -1;
    if (first <= last)
        Q_EMIT dataChanged(index(first), index(last));
}

int VKLFileHashModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant VKLFileHashModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const Item& item = m_items[index.row()];
    const QString& path = m_paths[item.file];
    if (role == IsFileRowRole)
        return !item.type;
    if (role == PathRole)
        return path;
    if (!item.type)
        return role == Qt::DisplayRole ? QVariant(abbreviatingWithTilde(path)) : QVariant();
    const VKLFileHashTask* found = task(path, *item.type);
    switch (role) {
    case Qt::DisplayRole:
        return found && found->result ? *found->result : QString();
    case KindNameRole:
        return fileHashTypeName(*item.type);
    case TaskStateRole:
        return int(!found ? TaskState::none : found->result ? TaskState::done : TaskState::running);
    case ProgressValueRole:
        return found ? found->current : 0;
    case ProgressTotalRole:
        // At least 1, so that an empty file does not give a progress range of zero.
        return found ? std::max<qint64>(found->total, 1) : 1;
    default:
        return {};
    }
}

const VKLFileHashTask* VKLFileHashModel::task(const QString& path, VKLFileHashType type) const
{
    const auto it = m_tasks.constFind(taskKey(path, type));
    return it == m_tasks.cend() ? nullptr : &*it;
}

std::optional<QString> VKLFileHashModel::digestAt(int row) const
{
    if (row < 0 || row >= m_items.size() || !m_items[row].type)
        return std::nullopt;
    const VKLFileHashTask* found = task(m_paths[m_items[row].file], *m_items[row].type);
    return found ? found->result : std::nullopt;
}

VKLFileHashModel::Status VKLFileHashModel::inputStatus(const QString& text) const
{
    // hexString() writes lower case, so the pasted text is brought to it.
    const QString expected = text.trimmed().toLower();
    if (m_paths.size() != 1 || expected.isEmpty())
        return Status::none;
    // The length picks the kind: 40 digits mean SHA-1. A length that fits no kind, or a digest not
    // known yet, gives warn just as a mismatch does.
    const auto type = fileHashTypeForHexLength(expected.size());
    const VKLFileHashTask* found = type ? task(m_paths.front(), *type) : nullptr;
    return found && found->result == expected ? Status::success : Status::warn;
}

VKLFileHashModel::Comparison VKLFileHashModel::compare() const
{
    Comparison pending{QStringLiteral("..."), Status::none};
    // Nothing chosen compares nothing.
    if (m_paths.size() != 2 || m_types.isEmpty())
        return pending;
    for (VKLFileHashType type : m_types) {
        const VKLFileHashTask* first = task(m_paths[0], type);
        const VKLFileHashTask* second = task(m_paths[1], type);
        // Kinds are taken in order, so a difference in an earlier one is reported while a later
        // one is still running.
        if (!first || !second || !first->result || !second->result)
            return pending;
        if (*first->result != *second->result)
            return {QCoreApplication::translate("VKLFileHash", "The hash values are not equal."),
                    Status::warn};
    }
    return {QCoreApplication::translate("VKLFileHash", "The hash values are equal."),
            Status::success};
}

// Two kinds, three files and a bottom of 40 give (68 + 28) × 3 + 64 + 40 = 392. Beyond five files
// the height stays the same.
int VKLFileHashModel::windowHeight(int kinds, int files, int bottomHeight)
{
    return (kinds * 34 + 28) * std::min(files, 5) + 64 + bottomHeight;
}

QString VKLFileHashModel::taskKey(const QString& path, VKLFileHashType type)
{
    // The number comes last and holds no colon, so colons in a path cannot make two keys alike.
    return path + u':' + QString::number(int(type));
}
