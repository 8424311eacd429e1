/*
 * Keeps two views of the same facts under one mutex: the target of each item by index, and the
 * items by target. note() updates both together, and writingTo() reads the second. Several items
 * may share a target.
 */
#include "VKLTaskTargets.h"

#include "VKLFileOperationItem.h"

void VKLTaskTargets::note(size_t index, const QString& target)
{
    std::lock_guard lock(m_mutex);
    // Items may be noted in any order; the gaps stay empty until their turn.
    if (index >= m_noted.size())
        m_noted.resize(index + 1);
    std::optional<QString>& noted = m_noted[index];
    if (noted == target)
        return;
    if (noted)
        m_byTarget.remove(*noted, index);
    noted = target;
    m_byTarget.insert(target, index);
}

std::shared_ptr<VKLFileOperationItem> VKLTaskTargets::writingTo(const QString& path,
                                                                const Items& items) const
{
    std::lock_guard lock(m_mutex);
    std::optional<size_t> first;
    for (auto [at, end] = m_byTarget.equal_range(path); at != end; ++at) {
        const size_t index = *at;
        // The hash does not hold equal keys in item order, so all are compared: of 7, 3 and 5,
        // with 3 finished, the answer is 5.
        if (index < items.size() && !items[index]->finished && (!first || index < *first))
            first = index;
    }
    return first ? items[*first] : nullptr;
}
