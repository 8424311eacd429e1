#include "VKLSpaceDragDrop.h"

#include "SpaceView/VKLSpaceContent.h"

#include <QDropEvent>

std::optional<QModelIndex> VKLSpaceDragDrop::judge(QDropEvent* event, const QObject* control) const
{
    Qt::DropAction proposed = Qt::IgnoreAction;
    const auto target =
        dropTarget ? dropTarget(event->position().toPoint(), event->mimeData(),
                                event->possibleActions(), event->source() == control, &proposed)
                   : std::nullopt;
    if (!target || proposed == Qt::IgnoreAction) {
        event->ignore();
        return std::nullopt;
    }
    event->setDropAction(proposed);
    event->accept();
    return target;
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
