#include "QtAlertPresenter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

QMessageBox::Icon iconFor(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Informational:
        return QMessageBox::Information;
    case AlertStyle::Warning:
        return QMessageBox::Warning;
    case AlertStyle::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Ctrl+C copies the whole message, as Qt's message box does on other systems: the user pastes
// an error's paths and reasons into a report or a terminal. A label's own selection, where the
// style lets the user make one, is copied by the label instead.
void copyWithTheKeys(QMessageBox& box)
{
    auto* copy = new QAction(&box);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(copy, &QAction::triggered, &box, [&box] {
        QStringList parts{box.text()};
        if (!box.informativeText().isEmpty())
            parts << box.informativeText();
        QGuiApplication::clipboard()->setText(parts.join(QStringLiteral("\n\n")));
    });
    box.addAction(copy);
}

} // namespace

QMessageBox* QtAlertPresenter::makeBox(AlertStyle style, const QString& text,
                                       const QString& informativeText)
{
    // Owned by the active window when there is one; either way it deletes itself when closed.
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(iconFor(style));
    box->setWindowTitle(QApplication::applicationDisplayName());
    // Alerts name files, and a file's name may look like markup ("<b>draft</b>.txt"): both
    // texts are plain, never guessed to be rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setInformativeText(informativeText);
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    copyWithTheKeys(*box);
    // The window the alert came from takes the keyboard back. A desktop's window manager does
    // so for a dialog of a window, but without one (a bare X server) no window would be active
    // once the alert closes, and the menus' keys (Ctrl+Z) would reach nothing.
    QObject::connect(box, &QDialog::finished, box, [box] {
        QWidget* owner = box->parentWidget();
        if (owner && owner->isVisible() && !QApplication::activeWindow())
            owner->activateWindow();
    });
    return box;
}

void QtAlertPresenter::showMessage(const AlertMessage& message, std::function<void()> dismissed)
{
    QMessageBox* box = makeBox(message.style, message.text, message.informativeText);
    QPushButton* ok = box->addButton(message.buttonTitle, QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    QObject::connect(box, &QMessageBox::finished, box, [dismissed = std::move(dismissed)] {
        if (dismissed)
            dismissed();
    });
    box->open();
}

AlertPresenter::Withdrawal QtAlertPresenter::ask(const AlertQuestion& question,
                                                 std::function<void(bool accepted)> answer)
{
    QMessageBox* box = makeBox(question.style, question.text, question.informativeText);
    QPushButton* accept = box->addButton(question.acceptTitle, QMessageBox::AcceptRole);
    QPushButton* reject = box->addButton(question.rejectTitle, QMessageBox::RejectRole);
    box->setDefaultButton(question.rejectIsDefault ? reject : accept);
    box->setEscapeButton(reject);
    auto withdrawn = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, accept, withdrawn, answer = std::move(answer)] {
                         if (answer && !*withdrawn)
                             answer(box->clickedButton() == accept);
                     });
    box->open();
    return [guard = QPointer<QMessageBox>(box), withdrawn] {
        if (!guard || *withdrawn)
            return;
        *withdrawn = true;
        guard->close();
    };
}

} // namespace platform
