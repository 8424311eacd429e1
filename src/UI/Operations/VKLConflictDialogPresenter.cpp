#include "VKLConflictDialogPresenter.h"

#include "UI/Basic/VKLWindowController.h"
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
    // Over the window that asks, dragged by its background like every window of ours; closing
    // that window with the question open answers stop through the request.
    auto* dialog = new VKLFileOperationConflictViewController(std::move(request), window);
    const auto controller = std::make_shared<VKLWindowController>(dialog);
    controller->setAlignCenter(false);
    controller->showWindow();
}
