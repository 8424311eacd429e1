#include "VKLFileOperationItem.h"

VKLFileOperationItem::VKLFileOperationItem(VKLFileOperation action, QString from,
                                           std::optional<QString> to)
    : action(action)
    , from(std::move(from))
    , to(std::move(to))
{}

std::optional<QString> VKLFileOperationItem::target() const
{
    std::lock_guard lock(m_targetMutex);
    return m_target;
}

void VKLFileOperationItem::setTarget(std::optional<QString> target)
{
    std::lock_guard lock(m_targetMutex);
    m_target = std::move(target);
}
