#include "VKLClickableBox.h"

#include <QMouseEvent>

VKLClickableBox::VKLClickableBox(QWidget* parent)
    : QFrame(parent)
{}

void VKLClickableBox::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // the press ends here, delegate or not
    if (VKLClickableBoxDelegate* delegate = m_delegate.get())
        delegate->clickableBoxClicked(*this);
}
