/*
 * Passes the engine's signals on to a list and merges its membership changes into one delayed
 * signal. Starts, ends and stops go through scheduleItemsChanged, while progress is passed
 * straight on because it leaves the set of items as it was.
 */
#include "VKLFileOperationEvents.h"

#include "VKLFileOperationItem.h"
#include "VKLFileOperationManager.h"
#include "VKLFileOperationSignals.h"
#include "VKLTaskListTexts.h"

#include <QTimer>
#include <algorithm>

VKLFileOperationEvents::VKLFileOperationEvents(QObject* parent)
    : QObject(parent)
{
    const VKLFileOperationSignals* operations = &VKLFileOperationSignals::shared();
    connect(operations, &VKLFileOperationSignals::taskStarted, this, [this] {
        Q_EMIT taskStarted();
        scheduleItemsChanged();
    });
    connect(operations, &VKLFileOperationSignals::itemProgress, this,
            &VKLFileOperationEvents::itemProgress);
    connect(operations, &VKLFileOperationSignals::itemFinished, this,
            [this](const QString& source, const QString& target) {
                Q_EMIT itemFinished(source, target);
                scheduleItemsChanged();
            });
    connect(operations, &VKLFileOperationSignals::taskFinished, this, [this] {
        Q_EMIT taskFinished();
        scheduleItemsChanged();
    });
}

std::vector<std::shared_ptr<VKLFileOperationItem>> VKLFileOperationEvents::unfinishedItems()
{
    std::vector<std::shared_ptr<VKLFileOperationItem>> items;
    for (const auto& task : *VKLFileOperationManager::shared().tasks()) {
        std::copy_if(task->items.begin(), task->items.end(), std::back_inserter(items),
                     [](const auto& item) { return !item->finished; });
    }
    return items;
}

quint64 VKLFileOperationEvents::totalSize(const VKLFileOperationItem& item)
{
    // An item whose entries add up to 0 bytes reports 1.
    return std::max<quint64>(VKLTaskListTexts::itemTotal(item), 1);
}

// Finds the owning task by comparing addresses, so item must be the very object the task holds; if
// no task holds it, nothing happens.
void VKLFileOperationEvents::stop(VKLFileOperationItem& item)
{
    for (const auto& task : *VKLFileOperationManager::shared().tasks()) {
        const auto& items = task->items;
        if (std::any_of(items.begin(), items.end(),
                        [&](const auto& held) { return held.get() == &item; })) {
            task->stop(item);
            scheduleItemsChanged();
            return;
        }
    }
}

// If three items finish in one turn, the first sets the flag and starts the timer and the other
// two return here.
void VKLFileOperationEvents::scheduleItemsChanged()
{
    if (m_itemsChangedPending)
        return;
    m_itemsChangedPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal goes out, so a change made by a listener schedules another
        // round.
        m_itemsChangedPending = false;
        Q_EMIT itemsChanged();
    });
}
