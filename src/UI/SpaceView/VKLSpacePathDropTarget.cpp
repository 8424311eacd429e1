/*
 * Answers a path bar's drag callbacks by offering a copy for whatever is dragged, without looking
 * at its data, and hands the URLs to the stored callback only at the drop.
 */
#include "VKLSpacePathDropTarget.h"

#include "Core/VKLDraggingInfo.h"

#include <QMimeData>

VKLSpacePathDropTarget::VKLSpacePathDropTarget(Show show, QObject* parent)
    : QObject(parent)
    , m_show(std::move(show))
{}

Qt::DropAction VKLSpacePathDropTarget::dropViewDraggingEntered(QWidget&, const VKLDraggingInfo&)
{
    return Qt::CopyAction;
}

Qt::DropAction VKLSpacePathDropTarget::dropViewDraggingUpdated(QWidget&, const VKLDraggingInfo&)
{
    return Qt::CopyAction;
}

void VKLSpacePathDropTarget::dropViewDraggingExited(QWidget&, const VKLDraggingInfo*) {}

void VKLSpacePathDropTarget::dropViewDraggingEnded(QWidget&, const VKLDraggingInfo*) {}

bool VKLSpacePathDropTarget::dropViewPerformDragOperation(QWidget&, const VKLDraggingInfo& info)
{
    // Without data the drop is refused and the callback is not called; data without URLs reaches
    // it as an empty list.
    return info.data && m_show(info.data->urls());
}
