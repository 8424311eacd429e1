#include "VKLPathTextField.h"

#include "Core/VKLConf.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// Focus that comes and goes with the window's activation is no edit of its own.
bool isWindowFocusChange(const QFocusEvent* event)
{
    return event->reason() == Qt::ActiveWindowFocusReason ||
           event->reason() == Qt::PopupFocusReason;
}

} // namespace

VKLPathTextField::VKLPathTextField(QWidget* parent)
    : VKLPathTextFieldBase(parent)
{
    setPlaceholderText(QCoreApplication::translate("VKLPathTextField", "Enter directory address"));
    setFrame(false);
    setFont(VKLConf::pathFont());
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void VKLPathTextField::finish(bool go)
{
    if (m_finished)
        return;
    // Set first: the delegate hides the field, and the focus leaving must not end it again.
    m_finished = true;
    if (auto* delegate = pathDelegate())
        go ? delegate->pathEntered() : delegate->pathFieldDidCancel();
    resignFirstResponder();
}

bool VKLPathTextField::resignFirstResponder()
{
    m_finished = true;
    if (hasFocus())
        clearFocus();
    if (!m_endReported) {
        m_endReported = true;
        if (auto* delegate = pathDelegate())
            delegate->pathFieldDidEndEditing();
        Q_EMIT editingEnded();
    }
    return true;
}

bool VKLPathTextField::runCommand(Command command)
{
    return m_commandHandler && m_commandHandler(command);
}

bool VKLPathTextField::event(QEvent* event)
{
    // Tab and Shift-Tab step through the completions instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool backwards =
                key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
            runCommand(backwards ? Command::Backtab : Command::Tab);
            event->accept();
            return true;
        }
    }
    return VKLPathTextFieldBase::event(event);
}

void VKLPathTextField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runCommand(Command::Return);
        event->accept();
        return;
    case Qt::Key_Escape:
        finish(false);
        event->accept();
        return;
    default:
        VKLPathTextFieldBase::keyPressEvent(event);
    }
}

void VKLPathTextField::focusInEvent(QFocusEvent* event)
{
    VKLPathTextFieldBase::focusInEvent(event);
    if (isWindowFocusChange(event) && !m_finished)
        return;
    m_finished = false;
    m_endReported = false;
    if (auto* delegate = pathDelegate())
        delegate->pathFieldDidBeginEditing();
    Q_EMIT editingBegan();
}

void VKLPathTextField::focusOutEvent(QFocusEvent* event)
{
    VKLPathTextFieldBase::focusOutEvent(event);
    if (isWindowFocusChange(event))
        return;
    // Leaving the field in any other way cancels the edit.
    finish(false);
}
