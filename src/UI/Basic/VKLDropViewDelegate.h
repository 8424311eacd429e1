#pragma once

#include "Core/VKLDraggingInfo.h"

#include <Qt>

class QWidget;

// The owner of a view that hands drags over it on. Each call names the view, so one delegate
// serves several views.
class VKLDropViewDelegate {
public:
    virtual ~VKLDropViewDelegate() = default;

    virtual Qt::DropAction dropViewDraggingEntered(QWidget& view, const VKLDraggingInfo& info) = 0;
    // Asked on every move only by views that want it (image views and drop fields); the others
    // keep the operation given on entering.
    virtual Qt::DropAction dropViewDraggingUpdated(QWidget& view, const VKLDraggingInfo& info) = 0;
    // `info` is absent: a drag that leaves carries no data.
    virtual void dropViewDraggingExited(QWidget& view, const VKLDraggingInfo* info) = 0;
    // After the drag has left or dropped; `info` is absent after leaving.
    virtual void dropViewDraggingEnded(QWidget& view, const VKLDraggingInfo* info) = 0;
    // True when the drop was taken.
    virtual bool dropViewPerformDragOperation(QWidget& view, const VKLDraggingInfo& info) = 0;
};
