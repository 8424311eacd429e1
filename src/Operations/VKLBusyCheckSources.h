#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class VKLFileOperationItem;

// What the busy check reads of the rest of the program: the items of the running file
// operations. The operation manager plugs itself in here; until it does, nothing is busy.
class VKLBusyCheckSources {
public:
    using RunningItems = std::function<std::vector<std::shared_ptr<const VKLFileOperationItem>>()>;

    static VKLBusyCheckSources& shared();

    // The items of every running task, task by task in the order the tasks were added.
    RunningItems runningItems;
};
