#pragma once

#include "VKLFileOperation.h"

// The task that asked the conflict dialog; receives the user's answer on the main thread.
class VKLFileOperationConflictDelegate {
public:
    virtual ~VKLFileOperationConflictDelegate() = default;
    virtual void resolveConflict(VKLFileOperationConflictAction action, bool applyToAll) = 0;
};
