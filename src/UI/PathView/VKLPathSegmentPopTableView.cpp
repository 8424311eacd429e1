/*
 * Makes the selection follow the pointer. Moves and presses both go through selectRowAt(), a left
 * release emits whichever row is selected by then, and leaving the list clears the selection and
 * tells the delegate.
 */
#include "VKLPathSegmentPopTableView.h"

#include "PathView/VKLPathSegmentPopModel.h"
#include "VKLPathSegmentsContentViewDelegate.h"

#include <QMouseEvent>

VKLPathSegmentPopTableView::VKLPathSegmentPopTableView(QWidget* parent)
    : QListView(parent)
{
    // Without tracking, moves would arrive only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

VKLPathSegmentPopModel* VKLPathSegmentPopTableView::popModel() const
{
    return qobject_cast<VKLPathSegmentPopModel*>(model());
}

int VKLPathSegmentPopTableView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void VKLPathSegmentPopTableView::selectRowAt(const QPoint& point)
{
    if (!selectionModel())
        return;
    const QModelIndex index = indexAt(point);
    const auto* model = popModel();
    if (!index.isValid() || !model || !model->isSelectable(index.row())) {
        // This leaves the current index alone, which is why selectedRow() reads the selection and
        // not the current index.
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void VKLPathSegmentPopTableView::mouseMoveEvent(QMouseEvent* event)
{
    selectRowAt(event->position().toPoint());
}

void VKLPathSegmentPopTableView::mousePressEvent(QMouseEvent* event)
{
    selectRowAt(event->position().toPoint());
    // The base handler is not called, so QListView's own press handling can't select a separator.
    event->accept();
}

void VKLPathSegmentPopTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging out of the list before letting go cancels the click. A release over a separator
    // still emits, with -1.
    if (event->button() == Qt::LeftButton &&
        viewport()->rect().contains(event->position().toPoint()))
        Q_EMIT rowClicked(selectedRow());
    event->accept();
}

void VKLPathSegmentPopTableView::leaveEvent(QEvent* event)
{
    QListView::leaveEvent(event);
    if (selectionModel())
        selectionModel()->clearSelection();
    if (m_segmentsDelegate)
        m_segmentsDelegate->segmentsMouseExited();
}
