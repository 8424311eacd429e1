#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class VKLFileOperationItem;

// The operation engine's course (the manager's signals) for a list of the unfinished items: the
// same signals, and itemsChanged once per turn of the event loop however many changes it held.
// Main thread.
class VKLFileOperationEvents : public QObject {
    Q_OBJECT

public:
    explicit VKLFileOperationEvents(QObject* parent = nullptr);

    // The items of the running tasks that have not finished, task by task in the order the
    // tasks were added, each task's items in order.
    static std::vector<std::shared_ptr<VKLFileOperationItem>> unfinishedItems();
    // What an item writes in all: the sizes of its copy entries, at least 1 (so a bar can
    // divide by it). The entries are published once the preparation has ended, so this is to
    // be taken once then (at the item's first progress, or when the list is built again).
    static quint64 totalSize(const VKLFileOperationItem& item);
    // The row's stop button: stops the item in the task that holds it (see
    // VKLFileOperationTask::stop); the list hears itemsChanged once for the turn.
    void stop(VKLFileOperationItem& item);

Q_SIGNALS:
    void taskStarted();
    // The item writing `target` has written `current` of `total` bytes.
    void itemProgress(const QString& source, const QString& target, quint64 total, quint64 current);
    void itemFinished(const QString& source, const QString& target);
    void taskFinished();
    // The set of unfinished items changed (a task began or ended, an item finished): once per
    // turn of the event loop, however many changes it held, so a list is rebuilt once.
    void itemsChanged();

private:
    void scheduleItemsChanged();

    bool m_itemsChangedPending = false;
};
