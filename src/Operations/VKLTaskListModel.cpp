/*
 * Keeps a flat list of rows in step with the running tasks by comparing sorted keys. reload()
 * lists the unfinished items, removes the rows that are gone, inserts the new ones and then raises
 * m_generation, which makes data() read a row's values again when it is next asked for them.
 * Between rebuilds, progress reports find their row through m_keyByTarget and write the values
 * into it directly. m_rows and m_keys run in parallel and must change together, inside the same
 * begin and end calls; the binary search and both merges rely on the keys rising.
 */
#include "VKLTaskListModel.h"

#include "Services/VKLIconKeys.h"
#include "Services/VKLImageBinding.h"
#include "Services/VKLImageTarget.h"
#include "VKLCoalescedRefresh.h"
#include "VKLFileOperationItem.h"
#include "VKLFileOperationSignals.h"
#include "VKLFileOperationTask.h"
#include "VKLTaskListTexts.h"

#include <QMetaType>
#include <algorithm>

namespace {

const QSizeF iconSize(36, 36);

quint64 rowKey(quint64 taskOrder, size_t itemIndex)
{
    // The task's order fills the upper 32 bits and the item's index the lower, so keys sort by
    // task and then by item: order 2, item 5 gives 2 * 4294967296 + 5 = 8589934597. An index must
    // stay below 2^32, or it would run into the order.
    return taskOrder << 32 | quint64(itemIndex);
}

// Keeps a missing entry (nullopt) apart from one that is present but empty.
std::optional<QString> descriptorValue(const QHash<QString, QString>& descriptor,
                                       const QString& name)
{
    const auto found = descriptor.constFind(name);
    return found == descriptor.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

} // namespace

// The icon of one row; tells the model when an image arrives.
class VKLTaskListModel::RowImage final : public VKLImageTarget {
public:
    RowImage(VKLTaskListModel* model, quint64 key)
        : m_model(model)
        , m_key(key)
    {}
    void setImage(const QImage& image) override
    {
        m_image = image;
        // Passes the key rather than a row number, since rows may have moved or left while the
        // image was loading.
        m_model->imageChanged(m_key);
    }
    QImage image() const override { return m_image; }

private:
    VKLTaskListModel* m_model; // owns the row that owns this target
    quint64 m_key;
    QImage m_image;
};

// What the model remembers of one item between paints. Generation 0 is never current, as the model
// counts from 1, so a new row reads its item the first time its values are asked for.
struct VKLTaskListModel::Row {
    quint64 key = 0;
    std::shared_ptr<VKLFileOperationItem> item;
    // Weak, so that a row does not keep its task alive; stop() has to lock it.
    std::weak_ptr<VKLFileOperationTask> task;
    std::optional<QString> text;   // made when first painted
    std::optional<QString> target; // as indexed in m_keyByTarget
    quint64 generation = 0;        // the rebuild whose values the row shows
    bool totalKnown = false;
    quint64 total = 0;
    QString byteLine;
    quint64 maximum = 1;
    quint64 value = 0;
    std::shared_ptr<RowImage> image;
};

VKLTaskListModel::VKLTaskListModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_refresh(new VKLCoalescedRefresh([this] { reload(); }, this))
{}

VKLTaskListModel::~VKLTaskListModel() = default;

int VKLTaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

Qt::ItemFlags VKLTaskListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant VKLTaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    // The row stays writable in this const method because the deque holds pointers; the text, icon
    // and values are cached in it on demand.
    Row& row = *m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (!row.text)
            row.text = VKLTaskListTexts::rowText(row.item->action, row.item->from);
        return *row.text;
    case Qt::DecorationRole:
        if (!row.image) {
            // Only rows that are painted load their icons.
            row.image = std::make_shared<RowImage>(const_cast<VKLTaskListModel*>(this), row.key);
            const auto descriptor = iconDescriptorForPath(row.item->from);
            loadThumbnail(row.image, row.item->from,
                          descriptorValue(descriptor, QStringLiteral("ext")),
                          descriptorValue(descriptor, QStringLiteral("uti")), iconSize, iconSize,
                          std::nullopt);
        }
        return row.image->image();
    case ByteLineRole:
        refreshRow(row);
        return row.byteLine;
    case ProgressMaximumRole:
        refreshRow(row);
        return QVariant::fromValue(row.maximum);
    case ProgressValueRole:
        refreshRow(row);
        return QVariant::fromValue(row.value);
    default:
        return {};
    }
}

// The values a row shows when it is made again after a rebuild: the item's own fields.
void VKLTaskListModel::refreshRow(Row& row) const
{
    // Equal generations mean the values were read, or set by a progress report, since the last
    // rebuild, and they stand until the next.
    if (row.generation == m_generation)
        return;
    row.generation = m_generation;
    // An item without copy entries may still be preparing, so its total stays open and is tried
    // again after the next rebuild. Once summed, it is not summed again, which spares walking the
    // entries of a large folder at every rebuild.
    if (!row.totalKnown && !row.item->copyItems()->empty()) {
        row.total = VKLTaskListTexts::itemTotal(*row.item);
        row.totalKnown = true;
    }
    const quint64 current = row.item->currentSize;
    row.byteLine = VKLTaskListTexts::byteLine(current, row.total);
    row.maximum = VKLTaskListTexts::progressMaximum(row.total);
    row.value = current;
}

void VKLTaskListModel::setActive(bool active)
{
    if (active == isActive())
        return;
    if (!active) {
        // The object is the context of all three connections, so destroying it cuts them together
        // and makes isActive() false.
        m_following.reset();
        return;
    }
    m_following = std::make_unique<QObject>();
    const VKLFileOperationSignals* operations = &VKLFileOperationSignals::shared();
    const auto refresh = [this] { m_refresh->request(); };
    connect(operations, &VKLFileOperationSignals::itemFinished, m_following.get(), refresh);
    connect(operations, &VKLFileOperationSignals::taskFinished, m_following.get(), refresh);
    connect(operations, &VKLFileOperationSignals::itemProgress, m_following.get(),
            [this](const QString&, const QString& target, quint64 total, quint64 current) {
                notifyProgress(target, total, current);
            });
    // Rebuilds after connecting, to catch up with what changed while nothing was followed.
    m_refresh->runNow();
}

void VKLTaskListModel::reload()
{
    // Held until the end of the method: the entries of `listed` point into this list and its
    // tasks.
    const auto tasks = VKLFileOperationManager::shared().tasks();
    const std::vector<Listed> listed = listUnfinished(tasks);
    // Removal comes first, because insertRowsFrom() expects every row still present to be in
    // `listed`.
    removeRowsNotIn(listed);
    insertRowsFrom(listed);
    // Raised before the signal, so that a view asking for values in response gets fresh ones.
    ++m_generation;
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    Q_EMIT reloaded();
}

// Gives each task its lasting order number and lists its unfinished items by rising key. Both task
// lists share one order, so the search resumes after the last match. With A=1, B=2, C=3 remembered
// and B, C, D running, B and C are found in turn and D, not found, gets 4.
std::vector<VKLTaskListModel::Listed>
VKLTaskListModel::listUnfinished(const VKLFileOperationManager::TaskList& tasks)
{
    std::vector<std::pair<std::weak_ptr<VKLFileOperationTask>, quint64>> orders;
    std::vector<Listed> listed;
    size_t known = 0;
    for (const auto& task : *tasks) {
        // Tasks keep their order numbers while listed; the list only loses tasks and gains
        // them at its end, so the numbers rise along it.
        quint64 order = 0;
        for (size_t probe = known; probe < m_taskOrders.size(); ++probe) {
            if (m_taskOrders[probe].first.lock() == task) {
                order = m_taskOrders[probe].second;
                known = probe + 1;
                break;
            }
        }
        // Numbers start at 1, so 0 can stand for not found.
        if (order == 0)
            order = m_nextTaskOrder++;
        // Recorded even if the task has no unfinished item, so that it keeps its number while it
        // is listed.
        orders.emplace_back(task, order);
        // The items before the one that runs have all ended.
        for (size_t item = size_t(std::max(task->index(), 0)); item < task->items.size(); ++item) {
            if (!task->items[item]->finished)
                listed.push_back({rowKey(order, item), &task->items[item], &task});
        }
    }
    m_taskOrders = std::move(orders);
    return listed;
}

void VKLTaskListModel::removeRowsNotIn(const std::vector<Listed>& listed)
{
    // Both lists rise by key; runs of rows missing from the new list go, last run first.
    std::vector<std::pair<int, int>> runs;
    size_t next = 0;
    for (size_t row = 0; row < m_keys.size(); ++row) {
        const quint64 key = m_keys[row];
        // Skips new items that have no row yet; insertRowsFrom() deals with them.
        while (next < listed.size() && listed[next].key < key)
            ++next;
        if (next < listed.size() && listed[next].key == key)
            continue;
        if (!runs.empty() && runs.back().second == int(row) - 1)
            runs.back().second = int(row);
        else
            runs.emplace_back(int(row), int(row));
    }
    // Going backwards keeps the row numbers of the earlier runs valid. If rows 0, 1 and 4 are
    // gone, the runs are (0, 1) and (4, 4), and removing row 4 first leaves 0 and 1 where they
    // were.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows({}, run->first, run->second);
        // Must come before the erase, which destroys the rows whose targets are read here.
        for (int row = run->first; row <= run->second; ++row)
            forgetTarget(*m_rows[size_t(row)]);
        m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->second + 1);
        m_keys.erase(m_keys.begin() + run->first, m_keys.begin() + run->second + 1);
        endRemoveRows();
    }
}

void VKLTaskListModel::insertRowsFrom(const std::vector<Listed>& listed)
{
    // Every remaining row is in the new list; what lies between them is inserted run by run.
    size_t row = 0;
    size_t next = 0;
    while (next < listed.size()) {
        if (row < m_keys.size() && m_keys[row] == listed[next].key) {
            ++row;
            ++next;
            continue;
        }
        size_t end = next;
        // The run ends at the key of the next row already shown, or at the end of the list. With
        // key 5 shown and 3, 4, 5 listed, 3 and 4 form one run, inserted as rows 0 to 1.
        while (end < listed.size() && (row >= m_keys.size() || listed[end].key != m_keys[row]))
            ++end;
        beginInsertRows({}, int(row), int(row + (end - next)) - 1);
        std::vector<std::unique_ptr<Row>> made;
        made.reserve(end - next);
        for (size_t at = next; at < end; ++at) {
            auto fresh = std::make_unique<Row>();
            fresh->key = listed[at].key;
            fresh->item = *listed[at].item;
            fresh->task = *listed[at].task;
            indexTarget(*fresh);
            made.push_back(std::move(fresh));
        }
        m_rows.insert(m_rows.begin() + ptrdiff_t(row), std::make_move_iterator(made.begin()),
                      std::make_move_iterator(made.end()));
        std::vector<quint64> keys;
        keys.reserve(end - next);
        for (size_t at = next; at < end; ++at)
            keys.push_back(listed[at].key);
        m_keys.insert(m_keys.begin() + ptrdiff_t(row), keys.begin(), keys.end());
        endInsertRows();
        row += end - next;
        next = end;
    }
}

void VKLTaskListModel::indexTarget(Row& row)
{
    row.target = row.item->target();
    // If two rows write to the same path, the later insert replaces the earlier key, and progress
    // goes to that row.
    if (row.target)
        m_keyByTarget.insert(*row.target, row.key);
    else
        ++m_rowsWithoutTarget;
}

void VKLTaskListModel::forgetTarget(const Row& row)
{
    if (!row.target) {
        --m_rowsWithoutTarget;
        return;
    }
    const auto found = m_keyByTarget.constFind(*row.target);
    // Another row may have taken over the path since; its entry has to survive. If keys 7 and 9
    // share a target that now leads to 9, forgetting 7 leaves the entry alone.
    if (found != m_keyByTarget.constEnd() && *found == row.key)
        m_keyByTarget.erase(found);
}

std::optional<int> VKLTaskListModel::rowOfKey(quint64 key) const
{
    const auto found = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    if (found == m_keys.end() || *found != key)
        return std::nullopt;
    return int(found - m_keys.begin());
}

std::optional<int> VKLTaskListModel::rowOfTarget(const QString& path)
{
    auto found = m_keyByTarget.constFind(path);
    // With no row lacking a target, an unknown path costs just the one lookup. Otherwise one pass
    // indexes all the targets chosen by now, not just the one asked for, to spare later reports
    // the walk.
    if (found == m_keyByTarget.constEnd() && m_rowsWithoutTarget > 0) {
        // Targets are chosen while the task prepares, often after the row was made.
        for (const auto& row : m_rows) {
            if (row->target)
                continue;
            if (const auto target = row->item->target()) {
                --m_rowsWithoutTarget;
                row->target = target;
                m_keyByTarget.insert(*target, row->key);
            }
        }
        // Looked up again, since the inserts may have invalidated the iterator.
        found = m_keyByTarget.constFind(path);
    }
    if (found == m_keyByTarget.constEnd())
        return std::nullopt;
    return rowOfKey(*found);
}

void VKLTaskListModel::notifyProgress(const QString& target, quint64 total, quint64 current)
{
    const auto row = rowOfTarget(target);
    if (!row)
        return;
    Row& shown = *m_rows[size_t(*row)];
    // Marks the reported values as current; otherwise the next paint would overwrite them with the
    // item's own fields.
    shown.generation = m_generation;
    shown.maximum = VKLTaskListTexts::progressMaximum(total);
    shown.value = current;
    shown.byteLine = VKLTaskListTexts::progressLine(current, total);
    Q_EMIT dataChanged(index(*row), index(*row),
                       {ByteLineRole, ProgressMaximumRole, ProgressValueRole});
}

void VKLTaskListModel::imageChanged(quint64 key)
{
    if (const auto row = rowOfKey(key))
        Q_EMIT dataChanged(index(*row), index(*row), {Qt::DecorationRole});
}

void VKLTaskListModel::stop(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const Row& stopped = *m_rows[size_t(row)];
    // The lock fails if the task has gone, and then the rebuild alone follows.
    if (const auto task = stopped.task.lock())
        task->stop(*stopped.item);
    // Comes last, because the rebuild may destroy the row that `stopped` refers to.
    m_refresh->runNow();
}

std::shared_ptr<VKLFileOperationItem> VKLTaskListModel::itemAt(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    return m_rows[size_t(row)]->item;
}
