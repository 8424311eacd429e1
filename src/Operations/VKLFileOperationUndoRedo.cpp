#include "VKLFileOperationUndoRedo.h"

#include "Platform/Runtime/SharedInstance.h"
#include "VKLFileOperationRecorder.h"

namespace {

void discardHistory(VKLFileOperationRecorder& recorder)
{
    recorder.recordIndex = -1;
    recorder.records.clear();
}

} // namespace

VKLFileOperationUndoRedo& VKLFileOperationUndoRedo::shared()
{
    static platform::SharedInstance<VKLFileOperationUndoRedo> instance;
    return instance.get();
}

void VKLFileOperationUndoRedo::undo(std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    auto& recorder = VKLFileOperationRecorder::shared();
    if (!recorder.canUndo())
        return;
    const auto group = recorder.records[size_t(recorder.recordIndex)];
    if (VKLFileOperationGroupActions(group, std::move(controller), m_newFileMaker).undo())
        --recorder.recordIndex;
    else
        discardHistory(recorder);
}

void VKLFileOperationUndoRedo::redo(std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    auto& recorder = VKLFileOperationRecorder::shared();
    const auto group = recorder.redoGroup();
    if (!group)
        return;
    if (VKLFileOperationGroupActions(group, std::move(controller), m_newFileMaker).redo())
        ++recorder.recordIndex;
    else
        discardHistory(recorder);
}

void VKLFileOperationUndoRedo::setNewFileMaker(VKLFileOperationGroupActions::NewFileMaker maker)
{
    m_newFileMaker = std::move(maker);
}
