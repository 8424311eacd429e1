/*
 * Turns a request into a file dialog, opens it without blocking and hands the outcome to the
 * caller's callback once the dialog finishes. The dialog is held in a QPointer, which becomes null
 * when the dialog deletes itself after closing, so nothing has to be reset before the next
 * request.
 */
#include "QtOpenPanel.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

QFileDialog* QtOpenPanel::makeDialog(const OpenPanelRequest& request)
{
    // Owned by the active window when there is one; either way it deletes itself when closed.
    auto* dialog =
        new QFileDialog(QApplication::activeWindow(), request.message, request.directory);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Our own dialog: a desktop's native one may run its own event loop.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, request.prompt);
    // Files win when both kinds are allowed: folder mode is used only when files are excluded, and
    // multipleSelection is not looked at there.
    if (request.chooseFolders && !request.chooseFiles) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(request.multipleSelection ? QFileDialog::ExistingFiles
                                                      : QFileDialog::ExistingFile);
    }
    return dialog;
}

QFileDialog* QtOpenPanel::shownPanel() const
{
    return m_shown;
}

void QtOpenPanel::open(const OpenPanelRequest& request,
                       std::function<void(std::optional<QStringList>)> done)
{
    if (m_shown) {
        m_shown->raise();
        m_shown->activateWindow();
        if (done)
            done(std::nullopt);
        return;
    }
    QFileDialog* dialog = makeDialog(request);
    m_shown = dialog;
    // With the dialog as the connection's context too, the lambda lives no longer than the dialog
    // it captures. Accepting with nothing selected is reported like a cancel, so a caller given a
    // list can rely on at least one path.
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, done = std::move(done)](int result) {
                         if (!done)
                             return;
                         if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
                             done(dialog->selectedFiles());
                         else
                             done(std::nullopt);
                     });
    dialog->open();
}

} // namespace platform
