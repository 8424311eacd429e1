#include "VKLBusyCheckSources.h"

#include "Platform/Runtime/SharedInstance.h"

VKLBusyCheckSources& VKLBusyCheckSources::shared()
{
    static platform::SharedInstance<VKLBusyCheckSources> instance;
    return instance.get();
}

void VKLBusyCheckSources::setSource(Source source)
{
    auto installed = source ? std::make_shared<const Source>(std::move(source)) : nullptr;
    std::lock_guard lock(m_mutex);
    m_source.swap(installed);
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

std::optional<VKLRunningCopy> runningCopyAt(const QString& path,
                                            const VKLBusyCheckSources::RunningItems& items)
{
    for (const VKLRunningItem& item : items) {
        if (item.target && *item.target == path)
            return VKLRunningCopy{item.from, item.copySize};
    }
    return std::nullopt;
}
