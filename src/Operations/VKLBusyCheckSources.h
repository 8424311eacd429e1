#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class VKLFileOperationItem;

// What the busy check reads of the rest of the program: the items of the running file
// operations and the case rule of a path's volume. The operation manager and the volume list
// plug themselves in here; until they do, nothing runs and case counts everywhere.
class VKLBusyCheckSources {
public:
    using RunningItems = std::function<std::vector<std::shared_ptr<const VKLFileOperationItem>>()>;
    using IsCaseSensitive = std::function<bool(const QString& path)>;

    static VKLBusyCheckSources& shared();

    // The items of every running task, task by task in the order the tasks were added.
    RunningItems runningItems;
    // Whether the volume that holds the path tells upper and lower case apart.
    IsCaseSensitive isCaseSensitive;
};
