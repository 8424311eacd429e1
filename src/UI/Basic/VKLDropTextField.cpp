#include "VKLDropTextField.h"

#include <QKeyEvent>

VKLDropTextField::VKLDropTextField(QWidget* parent)
    : VKLTextField(parent)
    , m_drops(*this, VKLDropForwarder::Moves::AskDelegate)
{}

void VKLDropTextField::setBackgroundColor(std::optional<QColor> color)
{
    m_background.color = color;
    m_background.applyTo(*this, *this);
}

void VKLDropTextField::setCornerRadius(double radius)
{
    m_background.cornerRadius = radius;
    m_background.applyTo(*this, *this);
}

void VKLDropTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        VKLTextFieldDelegate* delegate = vklDelegate();
        if (delegate && delegate->textFieldCancelOperation(*this)) {
            event->accept();
            return;
        }
    }
    VKLTextField::keyPressEvent(event);
}

void VKLDropTextField::paintEvent(QPaintEvent* event)
{
    m_background.paint(*this);
    VKLTextField::paintEvent(event);
}

void VKLDropTextField::dragEnterEvent(QDragEnterEvent* event)
{
    m_drops.enter(event);
}

void VKLDropTextField::dragMoveEvent(QDragMoveEvent* event)
{
    m_drops.move(event);
}

void VKLDropTextField::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_drops.leave(event);
}

void VKLDropTextField::dropEvent(QDropEvent* event)
{
    m_drops.drop(event);
}
