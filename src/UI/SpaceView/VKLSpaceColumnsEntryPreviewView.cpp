/*
 * Keeps the file preview as wide as the scroll area, and hands a wheel event to the sideways
 * handler after the area has scrolled, provided the horizontal delta is strictly the larger one.
 */
#include "VKLSpaceColumnsEntryPreviewView.h"

#include "VKLFilePreviewView.h"

#include <QWheelEvent>

VKLSpaceColumnsEntryPreviewView::VKLSpaceColumnsEntryPreviewView(QWidget* parent)
    : QScrollArea(parent)
    , m_preview(new VKLFilePreviewView)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_preview);
    setMinimumWidth(166);
}

void VKLSpaceColumnsEntryPreviewView::wheelEvent(QWheelEvent* event)
{
    QScrollArea::wheelEvent(event);
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) > std::abs(delta.y()) && m_sideways)
        m_sideways(event);
}
