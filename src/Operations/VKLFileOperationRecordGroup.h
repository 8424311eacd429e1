#pragma once

#include "VKLFileOperation.h"
#include "VKLFileOperationRecord.h"

#include <vector>

// One undo step: the records of one operation, in the order of its items. Shared (held by
// std::shared_ptr) between the task that fills it, the history and undo and redo, which may
// rewrite the targets of its records in place.
class VKLFileOperationRecordGroup {
public:
    VKLFileOperationRecordGroup(VKLFileOperation action,
                                std::vector<VKLFileOperationRecord> records)
        : action(action)
        , records(std::move(records))
    {}

    VKLFileOperation action;
    std::vector<VKLFileOperationRecord> records;
};
