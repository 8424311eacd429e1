#include "VKLFileOperationEvents.h"

#include "Core/VKLNotificationNames.h"
#include "VKLFileOperationItem.h"
#include "VKLFileOperationManager.h"
#include "VKLTaskListTexts.h"

#include <QTimer>
#include <algorithm>

VKLFileOperationEvents::VKLFileOperationEvents(QObject* parent)
    : QObject(parent)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_started = center.observe(VKLNotificationName::zu_file_operation_started,
                               [this](const platform::Notification&) {
                                   Q_EMIT taskStarted();
                                   scheduleItemsChanged();
                               });
    m_progress = center.observe(
        VKLNotificationName::zu_file_progress, [this](const platform::Notification& note) {
            const QVariantMap& info = note.userInfo;
            Q_EMIT itemProgress(info.value(VKLUserInfoKey::source).toString(),
                                info.value(VKLUserInfoKey::path).toString(),
                                info.value(VKLUserInfoKey::total).toULongLong(),
                                info.value(VKLUserInfoKey::current).toULongLong());
        });
    // An item's end names its source and target; the task's own end names nothing.
    m_finished = center.observe(
        VKLNotificationName::zu_file_finished, [this](const platform::Notification& note) {
            const QVariantMap& info = note.userInfo;
            if (info.contains(VKLUserInfoKey::path))
                Q_EMIT itemFinished(info.value(VKLUserInfoKey::source).toString(),
                                    info.value(VKLUserInfoKey::path).toString());
            else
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
    return std::max<quint64>(VKLTaskListTexts::itemTotal(item), 1);
}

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

void VKLFileOperationEvents::scheduleItemsChanged()
{
    if (m_itemsChangedPending)
        return;
    m_itemsChangedPending = true;
    QTimer::singleShot(0, this, [this] {
        m_itemsChangedPending = false;
        Q_EMIT itemsChanged();
    });
}
