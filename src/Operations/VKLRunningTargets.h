#pragma once

#include <QString>
#include <memory>

class VKLFileOperationItem;

// The unfinished item writing to each target of the running tasks, asked by every paint of a
// row being copied into (its badge, its size text). Each task knows its items' targets, noted
// by its preparation as it settles them, so asking walks the few tasks, never their items.
// Main thread.
class VKLRunningTargets {
public:
    static VKLRunningTargets& shared();

    // The first unfinished one in the order of the tasks and of their items.
    std::shared_ptr<VKLFileOperationItem> writingTo(const QString& path);
};
