/*
 * Answers which running operation writes to a path, either through the installed lookup or by
 * searching a snapshot of the source's items. The mutex guards the installed functions and the
 * cached snapshot, and is let go before either function is called.
 */
#include "VKLBusyCheckSources.h"

#include "Platform/Runtime/SharedInstance.h"

VKLBusyCheckSources& VKLBusyCheckSources::shared()
{
    static platform::SharedInstance<VKLBusyCheckSources> instance;
    return instance.get();
}

void VKLBusyCheckSources::setSource(Source source, CopyLookup lookup)
{
    // Declared before the lock, so after the swap the old source is destroyed once the mutex is
    // free again. An empty source becomes null, which runningItems() answers with no items.
    auto installed = source ? std::make_shared<const Source>(std::move(source)) : nullptr;
    std::lock_guard lock(m_mutex);
    m_source.swap(installed);
    m_lookup = std::move(lookup);
    m_recent.reset();
}

std::optional<VKLRunningCopy> VKLBusyCheckSources::recentRunningCopyAt(const QString& path) const
{
    CopyLookup lookup;
    {
        std::lock_guard lock(m_mutex);
        lookup = m_lookup;
    }
    if (lookup)
        return lookup(path);
    return runningCopyAt(path, *recentRunningItems());
}

VKLBusyCheckSources::RunningItems VKLBusyCheckSources::runningItems() const
{
    std::shared_ptr<const Source> source;
    {
        std::lock_guard lock(m_mutex);
        source = m_source;
    }
    return source ? (*source)() : RunningItems{};
}

std::shared_ptr<const VKLBusyCheckSources::RunningItems>
VKLBusyCheckSources::recentRunningItems() const
{
    constexpr qint64 maxAgeMs = 100;
    {
        std::lock_guard lock(m_mutex);
        if (m_recent && m_recentAge.isValid() && m_recentAge.elapsed() < maxAgeMs)
            return m_recent;
    }
    // The source is called unlocked; the age starts counting once the snapshot is stored.
    auto taken = std::make_shared<const RunningItems>(runningItems());
    std::lock_guard lock(m_mutex);
    m_recent = taken;
    m_recentAge.start();
    return taken;
}

VKLRunningItems::VKLRunningItems(std::initializer_list<VKLRunningItem> items)
{
    for (const VKLRunningItem& item : items)
        push_back(item);
}

void VKLRunningItems::push_back(VKLRunningItem item)
{
    // Only the first item for a target is indexed, at the position it is about to take in m_items;
    // later ones are still listed.
    if (item.target && !m_byTarget.contains(*item.target))
        m_byTarget.insert(*item.target, m_items.size());
    m_items.push_back(std::move(item));
}

void VKLRunningItems::append(const VKLRunningItems& more)
{
    for (const VKLRunningItem& item : more)
        push_back(item);
}

const VKLRunningItem* VKLRunningItems::writingTo(const QString& path) const
{
    const auto found = m_byTarget.constFind(path);
    return found == m_byTarget.constEnd() ? nullptr : &m_items[*found];
}

std::optional<VKLRunningCopy> runningCopyAt(const QString& path,
                                            const VKLBusyCheckSources::RunningItems& items)
{
    if (const VKLRunningItem* item = items.writingTo(path))
        return VKLRunningCopy{item->from, item->copySize, item->finished};
    return std::nullopt;
}
