#include "VKLConflictDialogPresenter.h"

#include "VKLFileOperationConflictViewController.h"

#include <QWidget>

VKLConflictDialogPresenter::VKLConflictDialogPresenter(QWidget* owner)
    : m_owner(owner)
{}

void VKLConflictDialogPresenter::presentConflict(
    std::shared_ptr<VKLFileOperationConflictRequest> request)
{
    QWidget* window = m_owner ? m_owner->window() : nullptr;
    if (!window || !window->isVisible()) {
        request->answer(VKLFileOperationConflictAction::stop, false);
        return;
    }
    // Owned by the window: closing it with the question open answers stop through the request.
    auto* dialog = new VKLFileOperationConflictViewController(std::move(request), window);
    dialog->show();
}
