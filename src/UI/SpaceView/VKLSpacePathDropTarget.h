#pragma once

#include "UI/Basic/VKLDropViewDelegate.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

// Drops on a path bar (the breadcrumb and the path field): a copy is offered while the drag is
// over it, and the dropped URLs go to `show`, which answers whether it showed a folder for
// them. A QObject so that the bar's widgets, which hold it weakly, notice when it is gone.
// Main thread only.
class VKLSpacePathDropTarget : public QObject, public VKLDropViewDelegate {
    Q_OBJECT
public:
    using Show = std::function<bool(const QList<QUrl>& urls)>;

    VKLSpacePathDropTarget(Show show, QObject* parent);

    Qt::DropAction dropViewDraggingEntered(QWidget& view, const VKLDraggingInfo& info) override;
    Qt::DropAction dropViewDraggingUpdated(QWidget& view, const VKLDraggingInfo& info) override;
    void dropViewDraggingExited(QWidget& view, const VKLDraggingInfo* info) override;
    void dropViewDraggingEnded(QWidget& view, const VKLDraggingInfo* info) override;
    bool dropViewPerformDragOperation(QWidget& view, const VKLDraggingInfo& info) override;

private:
    Show m_show;
};
