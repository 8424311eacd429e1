#pragma once

#include <QString>

// How an alert looks: informational for the errors of a task, critical for the file-system
// errors of undo and redo.
enum class VKLAlertStyle {
    informational,
    critical,
};

// Where the file operations show what the user must see. The window layer installs one on the
// operation manager; without it the messages are printed as one line each.
class VKLFileOperationMessageSink {
public:
    virtual ~VKLFileOperationMessageSink() = default;
    // An alert with the message and the single button "OK". Shown without blocking the caller:
    // the operations have already done everything that follows the alert when it appears.
    virtual void showAlert(const QString& message, VKLAlertStyle style) = 0;
    // A short message on the main window; dropped when there is no main window to show it on.
    virtual void showToast(const QString& message) = 0;
};
