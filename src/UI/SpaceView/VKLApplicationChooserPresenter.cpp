#include "VKLApplicationChooserPresenter.h"

#include "VKLApplicationChooserWindow.h"

#include <QApplication>

void VKLApplicationChooserPresenter::choose(const VKLApplicationChoiceRequest& request,
                                            Answer chosen)
{
    // Over the window it was asked from, and gone with it.
    auto* window =
        new VKLApplicationChooserWindow(request, std::move(chosen), QApplication::activeWindow());
    window->show();
    window->raise();
    window->activateWindow();
}
