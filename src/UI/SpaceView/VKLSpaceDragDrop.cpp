/*
 * Turns a control's drag events into answers by calling the functions its view has stored in the
 * struct. A drop is judged afresh, so it relies on no target kept from earlier moves; the action
 * that judgement sets on the event is the one carried out. With no function set for a step, the
 * drop is refused.
 */
#include "VKLSpaceDragDrop.h"

#include "Core/VKLDraggingInfo.h"
#include "SpaceView/VKLSpaceContent.h"

#include <QDropEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

bool startedIn(const QObject* source, const QObject* control)
{
    // A drag from another application has a null source, so the loop never runs and the answer is
    // false.
    for (const QObject* object = source; object; object = object->parent()) {
        if (object == control)
            return true;
    }
    return false;
}

} // namespace

std::optional<QModelIndex> VKLSpaceDragDrop::judge(QDropEvent* event, const QObject* control) const
{
    const Qt::DropActions actions =
        VKLDraggingInfo::narrowedByKeys(event->possibleActions(), event->modifiers());
    Qt::DropAction proposed = Qt::IgnoreAction;
    // With no action left after narrowing, `dropTarget` is not asked; a target returned without a
    // proposed action also counts as refused.
    const auto target = dropTarget && actions
                            ? dropTarget(event->position().toPoint(), event->mimeData(), actions,
                                         startedIn(event->source(), control), &proposed)
                            : std::nullopt;
    if (!target || proposed == Qt::IgnoreAction) {
        // Qt sends no more moves to a control that ignored the drag's arrival, so the arrival is
        // taken even where it cannot drop: a point further on may take it.
        event->setDropAction(Qt::IgnoreAction);
        event->setAccepted(event->type() == QEvent::DragEnter);
        return std::nullopt;
    }
    event->setDropAction(proposed);
    event->accept();
    return target;
}

bool VKLSpaceDragDrop::drop(QDropEvent* event, const QObject* control) const
{
    const auto target = judge(event, control);
    if (!target || !performDrop || !performDrop(*target, event->mimeData(), event->dropAction())) {
        event->ignore();
        return false;
    }
    event->accept();
    return true;
}

bool VKLSpaceDragDrop::selectsRows(const QPoint& moved, bool pressedOnSelectedRow)
{
    // Moving (3, 7) selects, as 7 > 6; (3, 6) does not.
    return !pressedOnSelectedRow && std::abs(moved.y()) > 2 * std::abs(moved.x());
}

void VKLSpaceDragDrop::paintTargetFrame(QWidget& viewport, const QRect& frame)
{
    QPainter painter(&viewport);
    painter.setPen(QPen(viewport.palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen straddles its path, so the 1-pixel inset keeps the stroke inside `frame`.
    painter.drawRoundedRect(QRectF(frame).adjusted(1, 1, -1, -1), 3, 3);
}

void VKLSpaceDragDrop::trackDrags(VKLSpaceContent& content, std::vector<VKLFileEntryPtr>& dragged)
{
    // Both references are captured, so `content` and `dragged` must outlive these handlers.
    dragStarted = [&content, &dragged] {
        dragged = content.selectedItems();
        content.setDragging(true);
    };
    dragEnded = [&content, &dragged] {
        dragged.clear();
        content.setDragging(false);
    };
}
