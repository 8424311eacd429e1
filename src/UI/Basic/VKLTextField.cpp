#include "VKLTextField.h"

#include "Core/VKLNameSelection.h"

#include <QFocusEvent>
#include <QMouseEvent>

VKLTextField::VKLTextField(QWidget* parent)
    : QLineEdit(parent)
{
    // Focus comes from the owner (or Tab), never from a click.
    setFocusPolicy(Qt::TabFocus);
}

bool VKLTextField::shouldBeginEditing()
{
    VKLTextFieldDelegate* delegate = m_delegate.get();
    return !delegate || delegate->textFieldShouldBeginEditing(*this);
}

void VKLTextField::focusInEvent(QFocusEvent* event)
{
    if (!shouldBeginEditing()) {
        clearFocus();
        return;
    }
    QLineEdit::focusInEvent(event);
    if (isReadOnly() || !m_selectAllOnTouch)
        return;
    setSelection(0, baseNameSelectionLength(text(), m_isFilename));
}

void VKLTextField::mousePressEvent(QMouseEvent* event)
{
    if (!isReadOnly() && m_selectAllOnTouch) {
        selectAll(); // the insertion point stays where it was
        event->accept();
        return;
    }
    if (VKLTextFieldDelegate* delegate = m_delegate.get()) {
        if (delegate->textFieldMouseDown(*this, *event)) {
            event->accept();
            return;
        }
    }
    event->ignore(); // on to the parent
}

void VKLTextField::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

// The field never saw the press, so the drag and release that follow are not its own either.
void VKLTextField::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        QLineEdit::mouseMoveEvent(event);
    else
        event->ignore();
}

void VKLTextField::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}
