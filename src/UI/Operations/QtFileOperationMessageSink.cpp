/*
 * Brings the messages of file operations to the user: alerts go to the shared presenter, toasts to
 * a window looked up anew for each message.
 */
#include "QtFileOperationMessageSink.h"

#include "Platform/Desktop/AlertPresenter.h"
#include "UI/Basic/Toast.h"

#include <QApplication>
#include <QWidget>

namespace {

QWidget* activePlainWindow()
{
    QWidget* window = QApplication::activeWindow();
    // Dialogs and tool windows have a window type of their own, so they fail this comparison.
    return window && window->windowType() == Qt::Window ? window : nullptr;
}

} // namespace

QtFileOperationMessageSink::QtFileOperationMessageSink(WindowFinder findWindow)
    : m_findWindow(findWindow ? std::move(findWindow) : activePlainWindow)
{}

void QtFileOperationMessageSink::showAlert(const QString& message, VKLAlertStyle style)
{
    platform::AlertMessage alert;
    alert.style = style == VKLAlertStyle::critical ? platform::AlertStyle::Critical
                                                   : platform::AlertStyle::Informational;
    alert.text = message;
    alert.buttonTitle = QCoreApplication::translate("VKLFileOperation", "OK");
    platform::AlertPresenter::shared().showMessage(alert);
}

void QtFileOperationMessageSink::showToast(const QString& message)
{
    if (QWidget* window = m_findWindow())
        makeToast(*window, message);
}
