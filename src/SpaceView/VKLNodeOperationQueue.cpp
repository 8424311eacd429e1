/*
 * Collects pending node operations in arrival order, hands them out in portions and reduces such a
 * portion to one operation per path. A take first looks for a folder holding more than the limit
 * and empties that folder from the queue; otherwise it cuts the limit off the front.
 */
#include "VKLNodeOperationQueue.h"

#include "Model/VKLFileEntry.h"

#include <QHash>

VKLNodeOperationBatch VKLNodeOperationBatch::merge(const std::vector<VKLNodeOperation>& operations)
{
    VKLNodeOperationBatch batch;
    for (const VKLNodeOperation& operation : operations) {
        // Clearing the path from every set first lets the last operation win: remove, then ensure,
        // leaves it in ensures only.
        batch.removals.remove(operation.path);
        batch.ensures.remove(operation.path);
        batch.checks.remove(operation.path);
        switch (operation.type) {
        case VKLNodeOperationType::remove:
            batch.removals.insert(operation.path);
            break;
        case VKLNodeOperationType::ensure:
            batch.ensures.insert(operation.path);
            break;
        case VKLNodeOperationType::check:
            batch.checks.insert(operation.path);
            break;
        }
    }
    return batch;
}

void VKLNodeOperationQueue::append(const std::vector<VKLNodeOperation>& operations)
{
    m_pending.insert(m_pending.end(), operations.begin(), operations.end());
}

std::optional<QString> VKLNodeOperationQueue::crowdedFolder(qsizetype limit) const
{
    if (size() <= limit)
        return std::nullopt;
    QHash<QString, qsizetype> counts;
    for (const VKLNodeOperation& operation : m_pending) {
        const QString folder = VKLFileEntry::parentFolderOf(operation.path);
        // With a limit of 50, the 51st operation counted in one folder answers that folder; 30 in
        // each of two folders answer none.
        if (++counts[folder] > limit)
            return folder;
    }
    return std::nullopt;
}

VKLNodeOperationQueue::Take VKLNodeOperationQueue::take(qsizetype limit)
{
    Take taken;
    if (const std::optional<QString> folder = crowdedFolder(limit)) {
        std::deque<VKLNodeOperation> rest;
        for (VKLNodeOperation& operation : m_pending) {
            if (VKLFileEntry::parentFolderOf(operation.path) == *folder)
                taken.operations.push_back(std::move(operation));
            else
                rest.push_back(std::move(operation));
        }
        // Both halves keep their arrival order, so a later merge still sees the last operation of
        // a path last.
        m_pending = std::move(rest);
        taken.folder = folder;
        return taken;
    }
    const qsizetype count = std::min(limit, size());
    taken.operations.assign(std::make_move_iterator(m_pending.begin()),
                            std::make_move_iterator(m_pending.begin() + count));
    m_pending.erase(m_pending.begin(), m_pending.begin() + count);
    return taken;
}
