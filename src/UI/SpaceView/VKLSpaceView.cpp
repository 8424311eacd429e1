#include "VKLSpaceView.h"

#include <QEvent>

VKLSpaceView::VKLSpaceView(QWidget* parent)
    : VKLView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

VKLSpaceView::~VKLSpaceView()
{
    detach();
}

void VKLSpaceView::focus()
{
    if (window())
        setFocus(Qt::OtherFocusReason);
}

void VKLSpaceView::forwardKeyEvent(const platform::KeyEvent&, bool) {}

VKLFileEntryPtr VKLSpaceView::entryAtPoint(const QPoint&) const
{
    return nullptr;
}

QRect VKLSpaceView::rowRect(const VKLFileEntryPtr&) const
{
    return {};
}

bool VKLSpaceView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && !parentWidget())
        detach();
    return VKLView::event(event);
}
