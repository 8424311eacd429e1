/*
 * Fills a view's background and derives mouse tracking and hover notices from trackingOptions().
 */
#include "VKLView.h"

#include "HoverNotice.h"

#include <QEnterEvent>
#include <QPaintEvent>
#include <QPainter>

VKLView::VKLView(QWidget* parent)
    : VKLViewBase(parent)
{}

void VKLView::setBackgroundColor(std::optional<QColor> color)
{
    m_backgroundColor = color;
    update();
}

bool VKLView::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete) // the view is gone once this returns
        return VKLViewBase::event(event);
    // Called in the constructor, trackingOptions() would reach only this class's own version.
    if (event->type() == QEvent::Polish) // subclasses answer by now
        setMouseTracking(trackingOptions() == Tracking::EnteredExitedAndMoved);
    // The base handles the event first, so hover notices follow the view's own handlers.
    const bool result = VKLViewBase::event(event);
    forwardHover(
        *this, *event, trackingOptions() != Tracking::None,
        [this](QEnterEvent* e) { mouseEntered(e); }, [this](QEvent* e) { mouseExited(e); });
    return result;
}

void VKLView::paintEvent(QPaintEvent* event)
{
    VKLViewBase::paintEvent(event);
    if (!m_backgroundColor || m_backgroundColor->alpha() == 0)
        return; // clear draws nothing of its own
    QPainter painter(this);
    // Only the exposed part is filled; a translucent colour blends with what lies beneath.
    painter.fillRect(event->rect(), *m_backgroundColor);
}
