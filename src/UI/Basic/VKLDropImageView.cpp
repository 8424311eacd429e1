#include "VKLDropImageView.h"

VKLDropImageView::VKLDropImageView(QWidget* parent)
    : QLabel(parent)
    , m_drops(*this, VKLDropForwarder::Moves::AskDelegate)
{}

void VKLDropImageView::dragEnterEvent(QDragEnterEvent* event)
{
    m_drops.enter(event);
}

void VKLDropImageView::dragMoveEvent(QDragMoveEvent* event)
{
    m_drops.move(event);
}

void VKLDropImageView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_drops.leave(event);
}

void VKLDropImageView::dropEvent(QDropEvent* event)
{
    m_drops.drop(event);
}
