/*
 * Offers Escape to the text-field delegate first; without one, or when it declines, the key goes
 * to the base class like other keys.
 */
#include "VKLDropTextField.h"

#include <QKeyEvent>

VKLDropTextField::VKLDropTextField(QWidget* parent)
    : VKLDropTextFieldBase(parent)
{}

void VKLDropTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        VKLTextFieldDelegate* delegate = vklDelegate();
        if (delegate && delegate->textFieldCancelOperation(*this)) {
            event->accept();
            return;
        }
    }
    VKLDropTextFieldBase::keyPressEvent(event);
}
