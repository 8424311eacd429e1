#include "VKLSpaceIconsCollectionView.h"

#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "UI/Basic/VKLKeyEventAdapter.h"
#include "UI/SpaceView/VKLArrowStart.h"
#include "UI/SpaceView/VKLShownRows.h"
#include "UI/SpaceView/VKLSpaceIconsItemDelegate.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {
constexpr int kLeftArrow = 123;
constexpr int kRightArrow = 124;
constexpr int kDownArrow = 125;
constexpr int kUpArrow = 126;
} // namespace

VKLSpaceIconsCollectionView::VKLSpaceIconsCollectionView(QWidget* parent)
    : QListView(parent)
{
    setViewMode(IconMode);
    setMovement(Static);
    // A static grid turns drops off on its viewport, where Qt delivers them.
    viewport()->setAcceptDrops(true);
    setResizeMode(Adjust);
    setLayoutMode(Batched);
    setBatchSize(500);
    setUniformItemSizes(true);
    setWrapping(true);
    setSelectionMode(ExtendedSelection);
    setSelectionRectVisible(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerPixel);
    setSpacing(0);
}

VKLSpaceIconsItemDelegate* VKLSpaceIconsCollectionView::iconsDelegate() const
{
    return qobject_cast<VKLSpaceIconsItemDelegate*>(itemDelegate());
}

QModelIndex VKLSpaceIconsCollectionView::indexAt(const QPoint& point) const
{
    const QModelIndex index = QListView::indexAt(point);
    const VKLSpaceIconsItemDelegate* delegate = iconsDelegate();
    if (!index.isValid() || !delegate)
        return index;
    return delegate->hits(index, visualRect(index), point) ? index : QModelIndex();
}

bool VKLSpaceIconsCollectionView::handleKey(const platform::KeyEvent& key)
{
    if (paneKeyHandler && paneKeyHandler(key))
        return true;
    if (selectionModel() && !selectionModel()->hasSelection() && selectFromNothing) {
        if ((key.keyCode == kDownArrow || key.keyCode == kRightArrow) && selectFromNothing(true))
            return true;
        if ((key.keyCode == kUpArrow || key.keyCode == kLeftArrow) && selectFromNothing(false))
            return true;
    }
    // Home, End and the page keys are Qt's own: they move the selection (Shift extends it from
    // the anchor).
    return false;
}

bool VKLSpaceIconsCollectionView::event(QEvent* event)
{
    // Every key, a shortcut's too, cancels a rename waiting after a click.
    if (event->type() == QEvent::ShortcutOverride)
        m_clickRename.cancel();
    return QListView::event(event);
}

void VKLSpaceIconsCollectionView::keyPressEvent(QKeyEvent* event)
{
    m_clickRename.cancel();
    // Keys the rename's field leaves alone (Up and Down past its lines, the page keys) come up
    // here: they never move the selection under the open field.
    if (const QWidget* focus = QApplication::focusWidget(); focus != this && isAncestorOf(focus)) {
        event->accept();
        return;
    }
    if (handleKey(VKLKeyEventAdapter::keyEvent(*event)))
        return;
    if (VKLArrowStart::selectCurrent(*this, *event, true, m_currentCommand,
                                     QItemSelectionModel::ClearAndSelect))
        return;
    const QScopedValueRollback<bool> range(m_keyRange, true);
    QListView::keyPressEvent(event);
}

// Qt extends a selection by keys as the rectangle between the anchor's and the new item's
// centres, which in a grid leaves out the ends of the rows between: keys take the items in
// their order, as a list does (Shift+End selects through the last). The mouse's band stays a
// rectangle.
void VKLSpaceIconsCollectionView::setSelection(const QRect& rect,
                                               QItemSelectionModel::SelectionFlags command)
{
    const QModelIndex from = m_keyRange ? QListView::indexAt(rect.topLeft()) : QModelIndex();
    const QModelIndex to = m_keyRange ? QListView::indexAt(rect.bottomRight()) : QModelIndex();
    if (!from.isValid() || !to.isValid() || !selectionModel()) {
        QListView::setSelection(rect, command);
        return;
    }
    const QModelIndex first = model()->index(std::min(from.row(), to.row()), 0, rootIndex());
    const QModelIndex last = model()->index(std::max(from.row(), to.row()), 0, rootIndex());
    selectionModel()->select(QItemSelection(first, last), command);
}

QModelIndex VKLSpaceIconsCollectionView::moveCursor(CursorAction action,
                                                    Qt::KeyboardModifiers modifiers)
{
    if (action == MoveHome || action == MoveEnd)
        return VKLShownRows::edge(*this, action == MoveEnd);
    return QListView::moveCursor(action, modifiers);
}

void VKLSpaceIconsCollectionView::keyboardSearch(const QString& search)
{
    const QScopedValueRollback<std::optional<QItemSelectionModel::SelectionFlags>> command(
        m_currentCommand, QItemSelectionModel::ClearAndSelect);
    QListView::keyboardSearch(search);
}

void VKLSpaceIconsCollectionView::setAnchor(const QModelIndex& index)
{
    const QScopedValueRollback<std::optional<QItemSelectionModel::SelectionFlags>> command(
        m_currentCommand, QItemSelectionModel::NoUpdate);
    setCurrentIndex(index);
}

// QAbstractItemView::setCurrentIndex takes the item as the anchor only for a command without
// `Current`; with no event it would read the held keys and extend from the old anchor.
QItemSelectionModel::SelectionFlags
VKLSpaceIconsCollectionView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (m_currentCommand && !event)
        return *m_currentCommand;
    return QListView::selectionCommand(index, event);
}

void VKLSpaceIconsCollectionView::forwardKey(const platform::KeyEvent& key, bool keyDown)
{
    m_clickRename.cancel();
    if (!keyDown || handleKey(key))
        return;
    static const std::pair<int, int> keys[] = {{kDownArrow, Qt::Key_Down},
                                               {kUpArrow, Qt::Key_Up},
                                               {kLeftArrow, Qt::Key_Left},
                                               {kRightArrow, Qt::Key_Right}};
    for (const auto& [code, qtKey] : keys) {
        if (key.keyCode == code) {
            QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
            QListView::keyPressEvent(&event);
            return;
        }
    }
}

void VKLSpaceIconsCollectionView::focusInEvent(QFocusEvent* event)
{
    if (focused)
        focused();
    QListView::focusInEvent(event);
    viewport()->update();
}

void VKLSpaceIconsCollectionView::focusOutEvent(QFocusEvent* event)
{
    m_clickRename.cancel();
    QListView::focusOutEvent(event);
}

void VKLSpaceIconsCollectionView::mousePressEvent(QMouseEvent* event)
{
    m_clickRename.cancel();
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const bool onSelectedName =
        index.isValid() && event->button() == Qt::LeftButton &&
        event->modifiers() == Qt::NoModifier && selectionModel()->isSelected(index) &&
        selectionModel()->selectedIndexes().size() == 1 && iconsDelegate() &&
        iconsDelegate()->hitsName(index, visualRect(index), at);
    m_namePressed = onSelectedName ? QPersistentModelIndex(index) : QPersistentModelIndex();
    m_pressPosition = at;
    QListView::mousePressEvent(event);
}

// A click on the name of the item selected before it renames, once the wait is over: a double
// click, a drag or a key meanwhile is not a rename.
void VKLSpaceIconsCollectionView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPersistentModelIndex pressed = std::exchange(m_namePressed, QPersistentModelIndex());
    const QPoint at = event->position().toPoint();
    QListView::mouseReleaseEvent(event);
    if (!pressed.isValid() || event->button() != Qt::LeftButton || pressed != indexAt(at) ||
        (at - m_pressPosition).manhattanLength() >= QApplication::startDragDistance() ||
        !nameClicked)
        return;
    m_clickRename.start([this, pressed] {
        if (pressed.isValid() && hasFocus() && selectionModel()->isSelected(pressed))
            nameClicked(pressed);
    });
}

void VKLSpaceIconsCollectionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click comes as this event alone, without a press.
    m_clickRename.cancel();
    m_namePressed = QPersistentModelIndex();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        if (blankDoubleClicked)
            blankDoubleClicked();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
    if (itemDoubleClicked && event->button() == Qt::LeftButton)
        itemDoubleClicked(index);
}

void VKLSpaceIconsCollectionView::startDrag(Qt::DropActions supportedActions)
{
    if (dragDrop.dragStarted)
        dragDrop.dragStarted();
    QListView::startDrag(supportedActions);
    if (dragDrop.dragEnded)
        dragDrop.dragEnded();
}

void VKLSpaceIconsCollectionView::showDrop(const QModelIndex& item, bool border)
{
    if (VKLSpaceIconsItemDelegate* delegate = iconsDelegate()) {
        const auto* model = qobject_cast<const VKLSpaceListModel*>(item.model());
        const VKLFileEntryPtr entry = model ? model->entryAt(item) : nullptr;
        delegate->setDropEntry(entry.get());
    }
    m_dropBorder = border;
    viewport()->update();
}

bool VKLSpaceIconsCollectionView::judgeDrop(QDropEvent* event)
{
    const auto target = dragDrop.judge(event, this);
    showDrop(target.value_or(QModelIndex()), target && !target->isValid());
    return target.has_value();
}

void VKLSpaceIconsCollectionView::dragEnterEvent(QDragEnterEvent* event)
{
    judgeDrop(event);
}

void VKLSpaceIconsCollectionView::dragMoveEvent(QDragMoveEvent* event)
{
    judgeDrop(event);
}

void VKLSpaceIconsCollectionView::dragLeaveEvent(QDragLeaveEvent* event)
{
    showDrop({}, false);
    QListView::dragLeaveEvent(event);
}

void VKLSpaceIconsCollectionView::dropEvent(QDropEvent* event)
{
    showDrop({}, false);
    dragDrop.drop(event, this);
}

void VKLSpaceIconsCollectionView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (!m_dropBorder)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}
