#include "VKLSpaceDragDrop.h"

#include "SpaceView/VKLSpaceContent.h"

#include <QDropEvent>
#include <QPainter>
#include <QWidget>

namespace {

bool startedIn(const QObject* source, const QObject* control)
{
    for (const QObject* object = source; object; object = object->parent()) {
        if (object == control)
            return true;
    }
    return false;
}

} // namespace

std::optional<QModelIndex> VKLSpaceDragDrop::judge(QDropEvent* event, const QObject* control) const
{
    Qt::DropAction proposed = Qt::IgnoreAction;
    const auto target = dropTarget ? dropTarget(event->position().toPoint(), event->mimeData(),
                                                event->possibleActions(),
                                                startedIn(event->source(), control), &proposed)
                                   : std::nullopt;
    if (!target || proposed == Qt::IgnoreAction) {
        event->ignore();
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

void VKLSpaceDragDrop::paintTargetFrame(QWidget& viewport, const QRect& frame)
{
    QPainter painter(&viewport);
    painter.setPen(QPen(viewport.palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(frame).adjusted(1, 1, -1, -1), 3, 3);
}

void VKLSpaceDragDrop::trackDrags(VKLSpaceContent& content, std::vector<VKLFileEntryPtr>& dragged)
{
    dragStarted = [&content, &dragged] {
        dragged = content.selectedItems();
        content.setDragging(true);
    };
    dragEnded = [&content, &dragged] {
        dragged.clear();
        content.setDragging(false);
    };
}
