#include "VKLSpaceView.h"

#include "SpaceView/VKLSpaceFileOperations.h"

#include <QEvent>

VKLSpaceView::VKLSpaceView(QWidget* parent)
    : VKLView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The view answers the tasks it starts from the first one on.
    VKLSpaceFileOperations::of(*this);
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
