/*
 * Translates the list's key, mouse, drag and edit events into calls on the column, its delegate
 * and the pane, and leaves the rest to QListView. m_mouseSelecting is set from a press until its
 * release or the start of a drag, and the column reads it to delay its final selection report.
 * m_currentCommand, set for the length of a single call, replaces the selection command Qt would
 * work out from the held keys. Drag events store a target in m_dropRow and m_dropOnColumn, which
 * paintEvent frames.
 */
#include "VKLSpaceColumnsTableView.h"

#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "UI/Basic/VKLKeyEventAdapter.h"
#include "UI/SpaceView/VKLArrowStart.h"
#include "UI/SpaceView/VKLShownRows.h"
#include "VKLSpaceColumnsEntryTableDelegate.h"
#include "VKLSpaceColumnsEntryTableView.h"
#include "VKLSpaceColumnsView.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {

// Only these four keep Left and Right from changing columns; other flags on the event do not
// count.
constexpr quint64 moveModifiers = platform::ModifierFlag::Shift | platform::ModifierFlag::Control |
                                  platform::ModifierFlag::Option | platform::ModifierFlag::Command;

} // namespace

VKLSpaceColumnsTableView::VKLSpaceColumnsTableView(VKLSpaceColumnsEntryTableView& column)
    : VKLNameEditingView(&column)
    , m_column(column)
{
    setFrameShape(QFrame::NoFrame);
    // Lets the list measure one row for all, which holds because the cells have a fixed height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No click or key opens the name field by itself; a rename starts with an explicit edit call.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Qt's own indicator is off because paintEvent draws the drop frame.
    setDropIndicatorShown(false);
    setAlternatingRowColors(false);
}

void VKLSpaceColumnsTableView::keyPressEvent(QKeyEvent* event)
{
    // Keys the rename's field leaves alone (Up, Down, the page keys) come up here: they
    // neither end the rename nor move the selection under it.
    if (const QWidget* focus = QApplication::focusWidget();
        state() == EditingState || (focus != this && isAncestorOf(focus))) {
        event->accept();
        return;
    }
    const platform::KeyEvent key = VKLKeyEventAdapter::keyEvent(*event);
    // Plain Left and Right are taken before the pane sees them; with one of the modifiers held
    // they go to handleKeyDown like other keys.
    if ((key.modifierFlags & moveModifiers) == 0 && m_columnDelegate &&
        (key.keyCode == platform::KeyCode::LeftArrow ||
         key.keyCode == platform::KeyCode::RightArrow)) {
        if (key.keyCode == platform::KeyCode::RightArrow)
            m_columnDelegate->columnMoveRight(m_column);
        else
            m_columnDelegate->columnMoveLeft(m_column);
        return;
    }
    if (m_spaceViewDelegate && m_spaceViewDelegate->handleKeyDown(key))
        return;
    if (key.keyCode == platform::KeyCode::Tab)
        return;
    if (VKLArrowStart::selectCurrent(*this, *event, false, m_currentCommand,
                                     QItemSelectionModel::ClearAndSelect))
        return;
    // Home, End and the page keys are Qt's own: they move the selection in the column (Shift
    // extends it from the anchor).
    QListView::keyPressEvent(event);
}

void VKLSpaceColumnsTableView::keyboardSearch(const QString& search)
{
    // Qt's search jumps with setCurrentIndex, which asks for a command without an event. Fixing it
    // here makes the match the only selected row, even when Shift is held to type a capital.
    const QScopedValueRollback<std::optional<QItemSelectionModel::SelectionFlags>> command(
        m_currentCommand, QItemSelectionModel::ClearAndSelect);
    QListView::keyboardSearch(search);
}

void VKLSpaceColumnsTableView::setAnchor(const QModelIndex& row)
{
    // NoUpdate moves the current row and the anchor but leaves the selected rows as they are.
    const QScopedValueRollback<std::optional<QItemSelectionModel::SelectionFlags>> command(
        m_currentCommand, QItemSelectionModel::NoUpdate);
    setCurrentIndex(row);
}

// QAbstractItemView::setCurrentIndex takes the row as the anchor only for a command without
// `Current`; with no event it would read the held keys and extend from the old anchor.
QItemSelectionModel::SelectionFlags
VKLSpaceColumnsTableView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Calls that carry a mouse or key event keep Qt's usual handling.
    if (m_currentCommand && !event)
        return *m_currentCommand;
    return QListView::selectionCommand(index, event);
}

QModelIndex VKLSpaceColumnsTableView::moveCursor(CursorAction action,
                                                 Qt::KeyboardModifiers modifiers)
{
    if (action == MoveHome || action == MoveEnd)
        return VKLShownRows::edge(*this, action == MoveEnd);
    return QListView::moveCursor(action, modifiers);
}

void VKLSpaceColumnsTableView::focusInEvent(QFocusEvent* event)
{
    if (m_spaceViewDelegate)
        m_spaceViewDelegate->activatePane();
    if (m_columnDelegate)
        m_columnDelegate->columnDidBecomeFirstResponder(m_column);
    QListView::focusInEvent(event);
}

void VKLSpaceColumnsTableView::wheelEvent(QWheelEvent* event)
{
    QListView::wheelEvent(event);
    const QPoint delta = event->angleDelta();
    // A delta of (30, 10) goes on to the strip; (10, 10) does not, as a tie counts as vertical.
    if (std::abs(delta.x()) > std::abs(delta.y()) && m_sideways)
        m_sideways(event);
}

void VKLSpaceColumnsTableView::mousePressEvent(QMouseEvent* event)
{
    // All of this is recorded before the base call, which changes the selection: the signal it
    // raises must already find m_mouseSelecting set, and the pressed row may be selected only
    // because of this press.
    m_mouseSelecting = true;
    const QModelIndex pressed = indexAt(event->position().toPoint());
    m_pressWasSelected = pressed.isValid() && selectionModel()->isSelected(pressed);
    m_pressPosition = event->position().toPoint();
    m_pressUndecided = event->button() == Qt::LeftButton;
    QListView::mousePressEvent(event);
}

void VKLSpaceColumnsTableView::mouseMoveEvent(QMouseEvent* event)
{
    // Decided once per press, as soon as the pointer has gone far enough: with a drag distance of
    // 10, a move of (6, -4) counts as 10 and settles it. The state is set before the base call, so
    // that Qt goes on selecting rows and does not start a drag.
    if (m_pressUndecided && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = event->position().toPoint() - m_pressPosition;
        if (moved.manhattanLength() >= QApplication::startDragDistance()) {
            m_pressUndecided = false;
            if (VKLSpaceDragDrop::selectsRows(moved, m_pressWasSelected))
                setState(DragSelectingState);
        }
    }
    QListView::mouseMoveEvent(event);
}

void VKLSpaceColumnsTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release itself can still change the selection, for example narrowing it to the clicked
    // row. The flag therefore stays set through the base call, and the column then reports once.
    QListView::mouseReleaseEvent(event);
    m_mouseSelecting = false;
    m_column.mouseSelectionEnded();
}

void VKLSpaceColumnsTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_column.openRowAt(indexAt(event->position().toPoint()).row());
    event->accept();
}

void VKLSpaceColumnsTableView::startDrag(Qt::DropActions supportedActions)
{
    // The drag takes over the mouse, so its release cannot be relied on to clear the flag. The
    // base call returns only when the drag is over, which puts dragDidEnd after the drop.
    m_mouseSelecting = false;
    m_column.dragWillBegin();
    QListView::startDrag(supportedActions);
    m_column.dragDidEnd();
}

bool VKLSpaceColumnsTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The row is recorded only when a field really opened.
    if (!QListView::edit(index, trigger, event))
        return false;
    setEditingRow(index);
    return true;
}

void VKLSpaceColumnsTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The field is let go first, because the browser may rebuild the rows once it hears that the
    // rename closed.
    QListView::closeEditor(editor, hint);
    m_column.editorClosed();
}

// --- Drops
// ----------------------------------------------------------------------------------------

// A drag from any column of the browser counts as the browser's own.
const QObject* VKLSpaceColumnsTableView::dragOwner() const
{
    return &m_column.browser();
}

void VKLSpaceColumnsTableView::judgeDrop(QDropEvent* event)
{
    const auto target = dragDrop.judge(event, dragOwner());
    // A refusal clears the frame, a valid index frames its row, and an invalid index inside the
    // optional frames the whole column.
    showDrop(target.value_or(QModelIndex()), target && !target->isValid());
}

void VKLSpaceColumnsTableView::showDrop(const QModelIndex& row, bool wholeColumn)
{
    // Drag moves arrive in quick succession; the same target again needs no repaint.
    if (row == m_dropRow && wholeColumn == m_dropOnColumn)
        return;
    m_dropRow = row;
    m_dropOnColumn = wholeColumn;
    viewport()->update();
}

void VKLSpaceColumnsTableView::dragEnterEvent(QDragEnterEvent* event)
{
    judgeDrop(event);
}

void VKLSpaceColumnsTableView::dragMoveEvent(QDragMoveEvent* event)
{
    judgeDrop(event);
}

void VKLSpaceColumnsTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    showDrop({}, false);
    QListView::dragLeaveEvent(event);
}

void VKLSpaceColumnsTableView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the frame has to be cleared here.
    showDrop({}, false);
    dragDrop.drop(event, dragOwner());
}

void VKLSpaceColumnsTableView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first so that the frame lies on top of them.
    QListView::paintEvent(event);
    if (m_dropRow.isValid())
        VKLSpaceDragDrop::paintTargetFrame(*viewport(), visualRect(m_dropRow));
    else if (m_dropOnColumn)
        VKLSpaceDragDrop::paintTargetFrame(*viewport(), viewport()->rect());
}
