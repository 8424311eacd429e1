/*
 * Fits a split view with handles that pass double clicks to its delegate, looked up at each click,
 * so it may be set after the handles exist.
 */
#include "VKLSplitView.h"

#include "VKLSplitterHandle.h"

VKLSplitView::VKLSplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{}

QSplitterHandle* VKLSplitView::createHandle()
{
    auto* handle = new VKLSplitterHandle(orientation(), this);
    handle->doubleClicked = [this](QMouseEvent& event) {
        if (VKLSplitViewDelegate* delegate = m_delegate.get())
            delegate->splitViewDoubleClicked(*this, event);
    };
    return handle;
}
