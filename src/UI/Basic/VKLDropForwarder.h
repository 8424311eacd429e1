#pragma once

#include "VKLDropViewDelegate.h"
#include "WeakDelegate.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

// Hands the drag events of a view to its drop delegate and answers them from the delegate's
// replies; without a delegate every drag is refused. The view never takes a drop itself.
class VKLDropForwarder {
public:
    enum class Moves {
        KeepEntered, // a move keeps the operation given on entering
        AskDelegate, // every move asks the delegate again
    };

    VKLDropForwarder(QWidget& view, Moves moves);

    VKLDropViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VKLDropViewDelegate* delegate) { m_delegate = delegate; }

    void enter(QDragEnterEvent* event);
    void move(QDragMoveEvent* event);
    void leave(QDragLeaveEvent* event);
    void drop(QDropEvent* event);

private:
    void answer(QDropEvent* event, Qt::DropAction action);

    QWidget& m_view;
    Moves m_moves;
    WeakDelegate<VKLDropViewDelegate> m_delegate;
    Qt::DropAction m_entered = Qt::IgnoreAction;
};
