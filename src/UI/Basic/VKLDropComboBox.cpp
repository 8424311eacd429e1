#include "VKLDropComboBox.h"

#include <QLineEdit>

VKLDropComboBox::VKLDropComboBox(QWidget* parent)
    : VKLComboBox(parent)
    , m_drops(*this, VKLDropForwarder::Moves::AskDelegate)
{
    // Drags over the text go up to the box instead of into the text.
    lineEdit()->setAcceptDrops(false);
}

void VKLDropComboBox::setBackgroundColor(std::optional<QColor> color)
{
    m_background.color = color;
    m_background.applyTo(*this, *lineEdit());
}

void VKLDropComboBox::setCornerRadius(double radius)
{
    m_background.cornerRadius = radius;
    m_background.applyTo(*this, *lineEdit());
}

void VKLDropComboBox::paintEvent(QPaintEvent* event)
{
    m_background.paint(*this);
    VKLComboBox::paintEvent(event);
}

void VKLDropComboBox::dragEnterEvent(QDragEnterEvent* event)
{
    m_drops.enter(event);
}

void VKLDropComboBox::dragMoveEvent(QDragMoveEvent* event)
{
    m_drops.move(event);
}

void VKLDropComboBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_drops.leave(event);
}

void VKLDropComboBox::dropEvent(QDropEvent* event)
{
    m_drops.drop(event);
}
