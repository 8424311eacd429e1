#include "SharedInstance.h"

#include <vector>

namespace platform {

namespace {
std::mutex& resetMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<std::function<void()>>& resets()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void registerSharedReset(std::function<void()> reset)
{
    std::lock_guard lock(resetMutex());
    resets().push_back(std::move(reset));
}

void resetSharedInstances()
{
    std::vector<std::function<void()>> list;
    {
        std::lock_guard lock(resetMutex());
        list.swap(resets());
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

} // namespace platform
