#pragma once

#include "VKLFileOperationRecordGroup.h"

#include <memory>
#include <vector>

// The process's one history of file operations for undo and redo: the newest ten groups, oldest
// first. recordIndex names the group the next undo reverts (-1: none); the groups after it are
// the redo tail. In memory only, on the main thread only.
class VKLFileOperationRecorder {
public:
    static constexpr int maximumGroups = 10;

    static VKLFileOperationRecorder& shared();

    // Files a group that has just been performed: the redo tail goes, the oldest groups beyond
    // ten go, and the new group is the next to undo.
    void record(std::shared_ptr<VKLFileOperationRecordGroup> group);

    bool canUndo() const;
    bool canRedo() const;
    // The group the next redo re-applies; none when nothing has been undone.
    std::shared_ptr<VKLFileOperationRecordGroup> redoGroup() const;

    std::vector<std::shared_ptr<VKLFileOperationRecordGroup>> records;
    int recordIndex = -1;
};
