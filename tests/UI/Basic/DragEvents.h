#pragma once

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tarnix::test {

// A view whose drag handlers a test calls directly. Sent through the application, faked drag
// events would leave Qt's drag manager pointing at the view after it is gone.
template <class View> struct Dragged : View {
    using View::dragEnterEvent;
    using View::dragLeaveEvent;
    using View::dragMoveEvent;
    using View::dropEvent;
    using View::View;
};

struct DragResult {
    bool enterAccepted;
    Qt::DropAction moveAction;
    bool moveAccepted;
    bool dropAccepted;
};

// Enters, moves over and drops on the view with one file URL, as a drag offering copy, move and
// link.
template <class View> DragResult dragAndDrop(Dragged<View>& view)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    view.dragEnterEvent(&enter);
    QDragMoveEvent move(QPoint(6, 6), actions, &data, Qt::LeftButton, Qt::NoModifier);
    view.dragMoveEvent(&move);
    QDropEvent drop(QPointF(6, 6), actions, &data, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&drop);
    return {enter.isAccepted(), move.dropAction(), move.isAccepted(), drop.isAccepted()};
}

} // namespace tarnix::test
