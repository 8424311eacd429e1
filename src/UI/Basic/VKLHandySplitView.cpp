/*
 * Supplies the splitter with handles whose callbacks lead back here: a double click evens out a
 * pane, and the end of a click is passed to the delegate through the event queue.
 */
#include "VKLHandySplitView.h"

#include "Extension/SplitShares.h"
#include "SplitViewExtension.h"
#include "VKLSplitterHandle.h"

VKLHandySplitView::VKLHandySplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{}

QSplitterHandle* VKLHandySplitView::createHandle()
{
    auto* handle = new VKLSplitterHandle(orientation(), this);
    handle->doubleClicked = [this](QMouseEvent& event) { distributeEvenly(event); };
    handle->clickEnded = [this] {
        // Told after the drag has ended, not from inside it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Fetched when the queued call runs, so a delegate unset meanwhile is not called.
                // With the view as context, Qt drops the call if the view is gone.
                if (VKLHandySplitViewDelegate* delegate = m_delegate.get())
                    delegate->handySplitViewDidMoveDivider(*this);
            },
            Qt::QueuedConnection);
    };
    return handle;
}

void VKLHandySplitView::distributeEvenly(const QMouseEvent& event)
{
    const bool sideBySide = orientation() == Qt::Horizontal;
    const int divider = dividerIndex(*this, event);
    const int position = evenShareDividerPosition(sizes(), sideBySide ? width() : height(),
                                                  handleWidth(), divider, sideBySide);
    // QSplitter's handle 0 is hidden and handle i stands before pane i, so divider 0 is moved as
    // handle 1. A negative position moves nothing.
    if (position >= 0)
        moveSplitter(position, divider + 1);
}
