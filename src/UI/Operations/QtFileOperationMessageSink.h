#pragma once

#include "Operations/VKLFileOperationMessageSink.h"

#include <functional>

class QWidget;

// Where the operations' messages reach the user in the program: alerts through the shared alert
// presenter (never blocking), toasts over the active workspace window, dropped when there is
// none. Installed on the operation manager at start-up. Main thread.
class QtFileOperationMessageSink final : public VKLFileOperationMessageSink {
public:
    // Finds the window that shows toasts; none when no workspace window is active.
    using WindowFinder = std::function<QWidget*()>;

    // By default the active window when it is a plain application window (not a dialog, a
    // pop-over or a tool window); the window layer may name its workspace windows instead.
    explicit QtFileOperationMessageSink(WindowFinder findWindow = {});

    void showAlert(const QString& message, VKLAlertStyle style) override;
    void showToast(const QString& message) override;

private:
    WindowFinder m_findWindow;
};
