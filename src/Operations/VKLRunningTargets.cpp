/*
 * Finds the running item that writes to a given path by asking the manager's tasks in turn and
 * taking the first answer; null means that none does.
 */
#include "VKLRunningTargets.h"

#include "Platform/Runtime/SharedInstance.h"
#include "VKLFileOperationManager.h"
#include "VKLFileOperationTask.h"

VKLRunningTargets& VKLRunningTargets::shared()
{
    static platform::SharedInstance<VKLRunningTargets> instance;
    return instance.get();
}

std::shared_ptr<VKLFileOperationItem> VKLRunningTargets::writingTo(const QString& path)
{
    for (const auto& task : *VKLFileOperationManager::shared().tasks()) {
        if (auto item = task->itemWritingTo(path))
            return item;
    }
    return nullptr;
}
