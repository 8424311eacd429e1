#pragma once

#include "Platform/Desktop/AlertPresenter.h"

class QMessageBox;

namespace platform {

// Alerts as message boxes over the active window, opened with QDialog::open(): modal for the
// user, but the caller returns at once and hears the answer through its callback.
class QtAlertPresenter : public AlertPresenter {
public:
    void showMessage(const AlertMessage& message, std::function<void()> dismissed = {}) override;
    Withdrawal ask(const AlertQuestion& question,
                   std::function<void(bool accepted)> answer) override;

private:
    static QMessageBox* makeBox(AlertStyle style, const QString& text,
                                const QString& informativeText);
};

} // namespace platform
