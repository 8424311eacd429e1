/*
 * Passes a view's drag events to its delegate and turns the replies into accepted or ignored
 * events. The reply to entering is kept in m_entered, from which moves are answered under
 * KeepEntered; leaving or dropping resets it.
 */
#include "VKLDropForwarder.h"

#include <QDropEvent>

namespace {

VKLDraggingInfo infoOf(const QDropEvent& event)
{
    return {event.mimeData(), event.possibleActions()};
}

} // namespace

VKLDropForwarder::VKLDropForwarder(QWidget& view, Moves moves)
    : m_view(view)
    , m_moves(moves)
{}

void VKLDropForwarder::answer(QDropEvent* event, Qt::DropAction action)
{
    // An ignored event tells Qt that the drag is refused; any other action is set on the event
    // before it is accepted.
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void VKLDropForwarder::enter(QDragEnterEvent* event)
{
    VKLDropViewDelegate* delegate = m_delegate.get();
    // Stored even when no delegate is there, so an operation from an earlier drag cannot answer
    // this one.
    m_entered =
        delegate ? delegate->dropViewDraggingEntered(m_view, infoOf(*event)) : Qt::IgnoreAction;
    answer(event, m_entered);
}

void VKLDropForwarder::move(QDragMoveEvent* event)
{
    VKLDropViewDelegate* delegate = m_delegate.get();
    if (m_moves == Moves::AskDelegate)
        answer(event, delegate ? delegate->dropViewDraggingUpdated(m_view, infoOf(*event))
                               : Qt::IgnoreAction);
    else
        answer(event, m_entered);
}

void VKLDropForwarder::leave(QDragLeaveEvent*)
{
    m_entered = Qt::IgnoreAction;
    if (VKLDropViewDelegate* delegate = m_delegate.get()) {
        delegate->dropViewDraggingExited(m_view, nullptr);
        delegate->dropViewDraggingEnded(m_view, nullptr);
    }
}

void VKLDropForwarder::drop(QDropEvent* event)
{
    m_entered = Qt::IgnoreAction;
    VKLDropViewDelegate* delegate = m_delegate.get();
    if (!delegate) {
        event->ignore();
        return;
    }
    const VKLDraggingInfo info = infoOf(*event);
    if (delegate->dropViewPerformDragOperation(m_view, info))
        event->acceptProposedAction();
    else
        event->ignore();
    // Fetched again because the delegate may have been unset while it handled the drop. The end is
    // told whether or not the drop was taken.
    if ((delegate = m_delegate.get()))
        delegate->dropViewDraggingEnded(m_view, &info);
}
