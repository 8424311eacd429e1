/*
 * Shows the sidebar model as a flat-looking tree and turns mouse and drag events into model calls,
 * delegate marks and signals. During a drag, each position is turned into a drop spot, the model
 * picks the action for it, and the result is shown either as a filled row or as a line between
 * rows. The drop itself computes spot and action again instead of reusing what the last move
 * found. The fill and the hover state live in the delegate, the line in this view, and a viewport
 * update follows changes to them.
 */
#include "VKLTarnixSidebarListView.h"

#include "Sidebar/VKLSidebarDrops.h"
#include "Sidebar/VKLSidebarModel.h"
#include "VKLTarnixSidebarItemDelegate.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

VKLTarnixSidebarListView::VKLTarnixSidebarListView(VKLSidebarModel& model, VKLSidebarDrops& drops,
                                                   QWidget* parent)
    : QTreeView(parent)
    , m_model(model)
    , m_drops(drops)
    , m_delegate(new VKLTarnixSidebarItemDelegate(this))
{
    setModel(&model);
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false); // the outline draws its own line and target fill
    setDragDropMode(QAbstractItemView::DragDrop);
    // Without tracking, move events would come only while a button is held, and the eject button
    // could not react to hovering.
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Unfilled, the list shows the sidebar's background, and it keeps following the window's
    // palette through a change of look (a style sheet would fix the palette it found).
    viewport()->setAutoFillBackground(false);
    // A reset drops the tree's expansion state, and users can't expand rows here, so groups would
    // stay closed without this.
    connect(&model, &QAbstractItemModel::modelReset, this, &QTreeView::expandAll);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Rows without an entry, such as group titles, are clicked without any effect.
        if (m_model.entryAt(index))
            Q_EMIT entryClicked(index);
    });
}

void VKLTarnixSidebarListView::drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                                       const QModelIndex& index) const
{
    // The delegate draws every mark itself; Qt's selection and focus never show.
    QStyleOptionViewItem plain = options;
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    // Called directly instead of through QTreeView::drawRow, so the tree adds no row background or
    // branches of its own.
    m_delegate->paint(painter, plain, index);
}

void VKLTarnixSidebarListView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndex pressed = currentIndex();
    const auto entry = m_model.entryAt(pressed);
    if (!entry)
        return;
    QMimeData* data = m_model.mimeData({pressed});
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(entry->icon.pixmap(VKLTarnixSidebarItemDelegate::iconSize));
    // exec blocks until the drag ends, so the dragged entry is registered just for that time and
    // cleared whatever the outcome.
    m_drops.setDraggingItems({entry});
    drag->exec(supportedActions, Qt::MoveAction);
    m_drops.setDraggingItems({});
}

// Splits a row into edge zones and a middle. For a row 26 pixels high the margin is 26 / 5.5,
// rounded to 5: offsets 0 to 4 are the gap above, 21 to 25 the gap below, and 5 to 20 the row
// itself. If the row takes no drops, that middle is divided at its centre, offset 12, between the
// two gaps. A point outside the rows gives the default spot, with row -1 and no parent.
VKLTarnixSidebarListView::DropSpot VKLTarnixSidebarListView::dropSpot(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {};
    const QRect rect = visualRect(index);
    const int margin = std::clamp(qRound(rect.height() / 5.5), 2, 12);
    const bool dropsOnto = m_model.flags(index).testFlag(Qt::ItemIsDropEnabled);
    bool above = point.y() - rect.top() < margin;
    bool below = !above && rect.bottom() - point.y() < margin;
    if (!above && !below && !dropsOnto) {
        above = point.y() < rect.center().y();
        below = !above;
    }
    const QRect top(rect.left(), rect.top(), rect.width(), 0);
    const QRect bottom(rect.left(), rect.bottom(), rect.width(), 0);
    if (above)
        return {index.row(), index.parent(), {}, top};
    // Tested before the general case: below a row with children, the next visible place is their
    // first position, not the row's next sibling.
    if (below && m_model.rowCount(index) > 0)
        return {0, index, {}, bottom};
    if (below)
        return {index.row() + 1, index.parent(), {}, bottom};
    return {-1, index, index, {}};
}

// Sets both marks together so that an old one can't linger: a drop spot has a target row or a
// line, not both, and the empty one clears its mark.
void VKLTarnixSidebarListView::setDropMarks(const QModelIndex& onto, const QRect& line)
{
    m_delegate->setDropTarget(onto);
    m_dropLine = line;
    viewport()->update();
}

void VKLTarnixSidebarListView::judgeDrag(QDropEvent* event)
{
    m_model.setDragSourceActions(event->possibleActions());
    const DropSpot spot = dropSpot(event->position().toPoint());
    const Qt::DropAction action = m_model.dropAction(event->mimeData(), spot.row, spot.parent);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        setDropMarks({}, {});
        return;
    }
    // The model's choice replaces the action the drag proposed; plain accept() keeps it, whereas
    // acceptProposedAction() would put the proposed one back.
    event->setDropAction(action);
    event->accept();
    setDropMarks(spot.onto, spot.line);
}

void VKLTarnixSidebarListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepted whatever the first position says: the place is judged at every move.
    judgeDrag(event);
    // A widget that refuses the enter event gets no move events, so a drag entering over an
    // unsuitable row could never reach a suitable one.
    event->accept();
}

void VKLTarnixSidebarListView::dragMoveEvent(QDragMoveEvent* event)
{
    judgeDrag(event);
}

void VKLTarnixSidebarListView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropMarks({}, {});
}

void VKLTarnixSidebarListView::dropEvent(QDropEvent* event)
{
    // A drop isn't followed by a leave event, so the marks have to be removed here.
    setDropMarks({}, {});
    m_model.setDragSourceActions(event->possibleActions());
    const DropSpot spot = dropSpot(event->position().toPoint());
    const Qt::DropAction action = m_model.dropAction(event->mimeData(), spot.row, spot.parent);
    if (action != Qt::IgnoreAction &&
        m_model.dropMimeData(event->mimeData(), action, spot.row, 0, spot.parent)) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

void VKLTarnixSidebarListView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first so that the line lies on top of them.
    QTreeView::paintEvent(event);
    if (m_dropLine.isNull())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(m_dropLine.left() + 6, m_dropLine.top(), m_dropLine.right() - 6,
                     m_dropLine.top());
}

void VKLTarnixSidebarListView::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT menuRequested(indexAt(event->pos()), event->globalPos());
}

void VKLTarnixSidebarListView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Computed for any valid row, ejectable or not; the delegate uses it only where it draws a
    // button.
    const bool overEject =
        index.isValid() && VKLTarnixSidebarItemDelegate::ejectRect(visualRect(index))
                               .contains(event->position().toPoint());
    m_delegate->setHover(index, overEject);
    viewport()->update();
    QTreeView::mouseMoveEvent(event);
}

void VKLTarnixSidebarListView::leaveEvent(QEvent* event)
{
    // Once the pointer is outside, no move event arrives to reset the hover, and the button would
    // stay highlighted.
    m_delegate->setHover({}, false);
    viewport()->update();
    QTreeView::leaveEvent(event);
}
