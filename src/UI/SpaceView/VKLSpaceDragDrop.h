#pragma once

#include "Model/VKLFileEntry.h"

#include <QModelIndex>
#include <functional>
#include <optional>
#include <vector>

class QDropEvent;
class QMimeData;
class QObject;
class QRect;
class QWidget;
class VKLSpaceContent;

// What the list's outline, the icons' grid and a column's list ask their view about drags: a drag
// of the selection begins and ends, where a drop at a point would go, and carrying it out.
struct VKLSpaceDragDrop {
    std::function<void()> dragStarted;
    std::function<void()> dragEnded;
    // The row or item a drop goes into ({} for the view's own folder), none when refused; the
    // action to propose. `fromSelf`: the drag started in this control (or a control inside it).
    std::function<std::optional<QModelIndex>(const QPoint& point, const QMimeData* data,
                                             Qt::DropActions actions, bool fromSelf,
                                             Qt::DropAction* proposed)>
        dropTarget;
    std::function<bool(const QModelIndex& target, const QMimeData* data, Qt::DropAction action)>
        performDrop;

    // The one judgement every view's drag arrival, move and drop goes through: the operations
    // the drag offers, narrowed by the held keys, go to `dropTarget`; a taken point accepts the
    // event with the proposed action and answers where it goes. A refused point answers none
    // and ignores the event, except an arrival, which is taken with no action so that the
    // moves keep coming.
    std::optional<QModelIndex> judge(QDropEvent* event, const QObject* control) const;
    // Judges a drop again and carries it out; the event is ignored unless the drop was taken.
    bool drop(QDropEvent* event, const QObject* control) const;

    // Whether a press that has moved this far sweeps over rows to select them instead of
    // dragging: mostly up or down from a row that was not selected (the list and the columns).
    static bool selectsRows(const QPoint& moved, bool pressedOnSelectedRow);

    // The 2-pixel frame that marks where a drop would go.
    static void paintTargetFrame(QWidget& viewport, const QRect& frame);

    // While a drag of the view's selection runs: the content is marked as dragging and the
    // entries kept; when it ends they are forgotten, so a later drop from elsewhere is not
    // judged by them.
    void trackDrags(VKLSpaceContent& content, std::vector<VKLFileEntryPtr>& dragged);
};
