#pragma once

#include "VKLFileOperationManager.h"

#include <QAbstractListModel>
#include <QHash>
#include <deque>
#include <memory>
#include <vector>

class VKLCoalescedRefresh;
class VKLFileOperationItem;
class VKLFileOperationTask;

// The rows of the task list: every unfinished item of every running task, in task and item
// order. A copy of thousands of selected files has thousands of rows, so the rows are plain
// records fed to one view by ranged changes; what a row shows is read when it is painted.
//
// While the list is shown (active) the model follows the items' and tasks' ends, rebuilding at
// most once per event-loop turn, and the items' progress, updating the one row whose item writes
// to the reported path. Main thread only.
class VKLTaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        // Qt::DisplayRole: "Copying “name”..." and its kin.
        // Qt::DecorationRole: the item's icon or thumbnail (QImage), loaded when first asked.
        ByteLineRole = Qt::UserRole + 1, // "Preparing..." or "1.2 MB/3.4 MB"
        ProgressMaximumRole,             // quint64, at least 1
        ProgressValueRole,               // quint64
    };

    explicit VKLTaskListModel(QObject* parent = nullptr);
    ~VKLTaskListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Rows can be clicked (their stop buttons) but never selected.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shown: rebuilds at once and follows the operations. Hidden: follows nothing.
    void setActive(bool active);
    bool isActive() const { return m_following != nullptr; }
    // Rebuilds the rows from the running tasks now.
    void reload();
    // The row's stop button: stops only its item, then rebuilds at once.
    void stop(int row);
    std::shared_ptr<VKLFileOperationItem> itemAt(int row) const;

Q_SIGNALS:
    // After every rebuild, so that the list can fit its height to the rows.
    void reloaded();

private:
    struct Row;
    class RowImage;
    // An unfinished item as a rebuild finds it; the task list it came from keeps both alive.
    struct Listed {
        quint64 key;
        const std::shared_ptr<VKLFileOperationItem>* item;
        const std::shared_ptr<VKLFileOperationTask>* task;
    };

    std::vector<Listed> listUnfinished(const VKLFileOperationManager::TaskList& tasks);
    void removeRowsNotIn(const std::vector<Listed>& listed);
    void insertRowsFrom(const std::vector<Listed>& listed);
    void forgetTarget(const Row& row);
    void indexTarget(Row& row);
    void notifyProgress(const QString& target, quint64 total, quint64 current);
    std::optional<int> rowOfTarget(const QString& path);
    std::optional<int> rowOfKey(quint64 key) const;
    void refreshRow(Row& row) const;
    void imageChanged(quint64 key);

    // Rows leave from the front as items end in order: a vector moved every row left at each
    // refresh of a big copy's list.
    std::deque<std::unique_ptr<Row>> m_rows;
    // Each row's key, in the rows' order: a reload walks them all, and the keys of 20,000 rows
    // read through the rows cost a miss of the processor's cache each.
    std::deque<quint64> m_keys;
    // The path each listed item writes to, to find the row of a progress report.
    QHash<QString, quint64> m_keyByTarget;
    int m_rowsWithoutTarget = 0;
    // The order number of each task seen, kept while the task is listed.
    std::vector<std::pair<std::weak_ptr<VKLFileOperationTask>, quint64>> m_taskOrders;
    quint64 m_nextTaskOrder = 1;
    // Bumped by every rebuild: a row painted afterwards reads its item afresh.
    quint64 m_generation = 1;
    VKLCoalescedRefresh* m_refresh = nullptr;
    // Holds the connections to the operations while the list is shown.
    std::unique_ptr<QObject> m_following;
};
