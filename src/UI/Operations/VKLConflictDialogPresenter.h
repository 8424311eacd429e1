#pragma once

#include "Operations/VKLFileOperationConflictPresenter.h"

#include <QPointer>

class QWidget;

// Puts a task's conflict questions to the user over the window of the widget that started the
// operation. The widget holds it by shared_ptr and passes it to addTask, the task keeps it
// weakly. A question for a widget that is in no shown window is answered with stop at once:
// nobody could see it. Main thread.
class VKLConflictDialogPresenter final : public VKLFileOperationConflictPresenter {
public:
    explicit VKLConflictDialogPresenter(QWidget* owner);

    // Shows the dialog and returns at once; the dialog answers later.
    void presentConflict(std::shared_ptr<VKLFileOperationConflictRequest> request) override;

private:
    QPointer<QWidget> m_owner;
};
