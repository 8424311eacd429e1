/*
 * Keeps the undo history as one list with a cursor: filing a group cuts the list behind
 * recordIndex, and the queries compare recordIndex with the list's ends without moving it.
 */
#include "VKLFileOperationRecorder.h"

#include "Platform/Runtime/SharedInstance.h"

#include <QtGlobal>
#include <algorithm>

VKLFileOperationRecorder& VKLFileOperationRecorder::shared()
{
    static platform::SharedInstance<VKLFileOperationRecorder> instance;
    return instance.get();
}

void VKLFileOperationRecorder::record(std::shared_ptr<VKLFileOperationRecordGroup> group)
{
    // With five groups and recordIndex 2, three stay and the new one lands at index 3; at -1 none
    // stay.
    const auto kept = std::clamp<qsizetype>(recordIndex + 1, 0, qsizetype(records.size()));
    records.erase(records.begin() + kept, records.end());
    records.push_back(std::move(group));
    if (records.size() > size_t(maximumGroups))
        records.erase(records.begin(), records.end() - maximumGroups);
    recordIndex = int(records.size()) - 1;
}

bool VKLFileOperationRecorder::canUndo() const
{
    return !records.empty() && recordIndex >= 0;
}

bool VKLFileOperationRecorder::canRedo() const
{
    // Compared as int: converted to size_t, a recordIndex of -1 would become huge and the first
    // group could not be redone.
    return !records.empty() && recordIndex < int(records.size()) - 1;
}

std::shared_ptr<VKLFileOperationRecordGroup> VKLFileOperationRecorder::redoGroup() const
{
    if (!canRedo())
        return nullptr;
    return records[size_t(recordIndex + 1)];
}
