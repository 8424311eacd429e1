/*
 * Carries one answer from the dialog to the waiting task, either through answer or, if none was
 * given, from the destructor. The task is held weakly, so a question doesn't keep it alive.
 */
#include "VKLFileOperationConflictPresenter.h"

#include "Platform/Runtime/MainThread.h"
#include "VKLFileOperationConflictDelegate.h"

VKLFileOperationConflictRequest::VKLFileOperationConflictRequest(
    std::shared_ptr<VKLFileOperationItem> item, QString target, bool showApplyToAll,
    std::weak_ptr<VKLFileOperationConflictDelegate> delegate)
    : item(std::move(item))
    , target(std::move(target))
    , showApplyToAll(showApplyToAll)
    , m_delegate(std::move(delegate))
{}

VKLFileOperationConflictRequest::~VKLFileOperationConflictRequest()
{
    if (m_answered)
        return;
    // Later, on the main thread: the presenter may be in the middle of tearing itself down.
    platform::runOnMainThread([delegate = m_delegate] {
        if (const auto task = delegate.lock())
            task->resolveConflict(VKLFileOperationConflictAction::stop, false);
    });
}

bool VKLFileOperationConflictRequest::answer(VKLFileOperationConflictAction action, bool applyToAll)
{
    if (m_answered)
        return true;
    const auto task = m_delegate.lock();
    if (!task)
        return false;
    // Set before the call, so a second answer arriving while the task handles this one returns at
    // once, and the destructor won't send stop afterwards.
    m_answered = true;
    task->resolveConflict(action, applyToAll);
    return true;
}
