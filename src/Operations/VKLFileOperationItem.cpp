#include "VKLFileOperationItem.h"

namespace {

// Shared by every item with nothing to copy: a put back makes thousands of them at once, and each
// empty list of its own was one more allocation, made twice for every item.
const std::shared_ptr<const VKLFileOperationItem::CopyItems>& noCopyItems()
{
    static const auto none = std::make_shared<const VKLFileOperationItem::CopyItems>();
    return none;
}

} // namespace

VKLFileOperationItem::VKLFileOperationItem(VKLFileOperation action, QString from,
                                           std::optional<QString> to)
    : action(action)
    , from(std::move(from))
    , to(std::move(to))
    , m_copyItems(noCopyItems())
{}

std::optional<QString> VKLFileOperationItem::target() const
{
    std::lock_guard lock(m_mutex);
    return m_target;
}

void VKLFileOperationItem::setTarget(std::optional<QString> target)
{
    std::lock_guard lock(m_mutex);
    m_target = std::move(target);
}

std::shared_ptr<const VKLFileOperationItem::CopyItems> VKLFileOperationItem::copyItems() const
{
    std::lock_guard lock(m_mutex);
    return m_copyItems;
}

void VKLFileOperationItem::setCopyItems(CopyItems items)
{
    quint64 size = 0;
    for (const VKLFileCopyItem& item : items)
        size += item.size;
    auto snapshot =
        items.empty() ? noCopyItems() : std::make_shared<const CopyItems>(std::move(items));
    {
        std::lock_guard lock(m_mutex);
        m_copyItems.swap(snapshot);
        m_copySize = size;
    }
}

VKLRunningItem VKLFileOperationItem::runningItem() const
{
    std::lock_guard lock(m_mutex);
    return {from, m_target, m_copySize};
}
