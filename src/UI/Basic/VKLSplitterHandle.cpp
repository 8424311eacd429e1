/*
 * Tells a double click from a single one by a flag that the double click sets and the next left
 * release clears, so that release reports no ended click.
 */
#include "VKLSplitterHandle.h"

#include <QMouseEvent>

VKLSplitterHandle::VKLSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{}

void VKLSplitterHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_inDoubleClick = true;
    event->accept();
    if (doubleClicked)
        doubleClicked(*event);
}

void VKLSplitterHandle::mouseReleaseEvent(QMouseEvent* event)
{
    QSplitterHandle::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (m_inDoubleClick) {
        m_inDoubleClick = false;
        return;
    }
    if (clickEnded)
        clickEnded();
}
