#pragma once

#include "VKLFileOperation.h"

#include <QString>
#include <memory>

class VKLFileOperationConflictDelegate;
class VKLFileOperationItem;

// One name conflict put to the user: the item being copied or moved, the destination that
// already exists and whether the apply-to-all check box is offered. The dialog keeps it while it
// is open and answers through it. A question that is dropped unanswered (its window closed, its
// presenter gone) is answered with stop, so its task never waits for good.
class VKLFileOperationConflictRequest {
public:
    VKLFileOperationConflictRequest(std::shared_ptr<VKLFileOperationItem> item, QString target,
                                    bool showApplyToAll,
                                    std::weak_ptr<VKLFileOperationConflictDelegate> delegate);
    ~VKLFileOperationConflictRequest();
    VKLFileOperationConflictRequest(const VKLFileOperationConflictRequest&) = delete;
    VKLFileOperationConflictRequest& operator=(const VKLFileOperationConflictRequest&) = delete;

    const std::shared_ptr<VKLFileOperationItem> item;
    const QString target;
    const bool showApplyToAll;

    // Main thread. Hands the answer to the task; false when the task no longer exists, in which
    // case nothing happens (the dialog closes all the same). A question is answered once.
    bool answer(VKLFileOperationConflictAction action, bool applyToAll);
    bool isAnswered() const { return m_answered; }

private:
    std::weak_ptr<VKLFileOperationConflictDelegate> m_delegate;
    bool m_answered = false;
};

// Shows conflict questions; the view controller that started an operation implements it (the
// task holds it weakly, as it held its window). presentConflict returns at once: the answer
// comes later through the request, never from a nested event loop.
class VKLFileOperationConflictPresenter {
public:
    virtual ~VKLFileOperationConflictPresenter() = default;
    virtual void presentConflict(std::shared_ptr<VKLFileOperationConflictRequest> request) = 0;
};
