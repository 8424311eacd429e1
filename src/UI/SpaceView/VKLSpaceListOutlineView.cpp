#include "VKLSpaceListOutlineView.h"

#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "UI/Basic/VKLKeyEventAdapter.h"
#include "UI/SpaceView/VKLArrowStart.h"
#include "UI/SpaceView/VKLRefusedFolderMarks.h"
#include "UI/SpaceView/VKLSpaceListHeaderView.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>

namespace {
constexpr int kTab = 48;
constexpr int kRightArrow = 124;
// Room around the icon and the name in a dragged row's picture.
constexpr int kDragNameMargin = 24;
} // namespace

VKLSpaceListOutlineView::VKLSpaceListOutlineView(QWidget* parent)
    : VKLNameEditingView(parent)
{
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(false);
    setSortingEnabled(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(SelectedClicked | EditKeyPressed);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setHeader(new VKLSpaceListHeaderView(this));
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSortIndicatorShown(true);
    header()->setSectionsClickable(true);
}

void VKLSpaceListOutlineView::setModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : m_typeSelectConnections)
        disconnect(connection);
    m_typeSelectConnections.clear();
    QTreeView::setModel(model);
    m_typeSelect.rowsChanged();
    if (!model)
        return;
    const auto changed = [this] { m_typeSelect.rowsChanged(); };
    m_typeSelectConnections = {
        connect(model, &QAbstractItemModel::rowsInserted, this, changed),
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed),
        connect(model, &QAbstractItemModel::rowsMoved, this, changed),
        connect(model, &QAbstractItemModel::layoutChanged, this, changed),
        connect(model, &QAbstractItemModel::modelReset, this, changed),
        // Pictures and facts arriving for painted rows leave the names as they were.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                        m_typeSelect.rowsChanged();
                }),
    };
}

void VKLSpaceListOutlineView::setSelectionModel(QItemSelectionModel* selection)
{
    QTreeView::setSelectionModel(selection);
    if (m_headerSelection)
        m_headerSelection->deleteLater();
    if (selection && selection->model()) {
        m_headerSelection = new QItemSelectionModel(selection->model(), header());
        header()->setSelectionModel(m_headerSelection);
    }
}

void VKLSpaceListOutlineView::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || !model())
        return;
    const QString text =
        m_typeSelect.type(search, m_keyTimestamp, QApplication::keyboardInputInterval());
    const QModelIndex level = currentIndex().isValid() ? currentIndex().parent() : rootIndex();
    if (level != m_typeLevel) {
        m_typeLevel = level;
        m_typeSelect.rowsChanged();
    }
    const int nameColumn = std::max(0, VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::name));
    const auto row = m_typeSelect.rowFor(text, model()->rowCount(level), [&](int row) {
        return model()->index(row, nameColumn, level).data(Qt::DisplayRole).toString();
    });
    if (!row)
        return;
    const QModelIndex found = model()->index(*row, 0, level);
    // The found row is the new anchor: a Shift-arrow after it extends from there, as drawn.
    selectAlone(found);
    scrollTo(found);
}

void VKLSpaceListOutlineView::selectAlone(const QModelIndex& row)
{
    const QScopedValueRollback<std::optional<QItemSelectionModel::SelectionFlags>> command(
        m_currentCommand, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setCurrentIndex(row);
}

void VKLSpaceListOutlineView::setAnchor(const QModelIndex& row)
{
    const QScopedValueRollback<std::optional<QItemSelectionModel::SelectionFlags>> command(
        m_currentCommand, QItemSelectionModel::NoUpdate);
    setCurrentIndex(row);
}

// QAbstractItemView::setCurrentIndex takes the row as the anchor only for a command without
// `Current`; with no event it would read the held keys and extend from the old anchor.
QItemSelectionModel::SelectionFlags
VKLSpaceListOutlineView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (m_currentCommand && !event)
        return *m_currentCommand;
    return QTreeView::selectionCommand(index, event);
}

bool VKLSpaceListOutlineView::event(QEvent* event)
{
    // Every key, a shortcut's too, cancels a rename waiting after a click.
    if (event->type() == QEvent::ShortcutOverride)
        m_clickRename.cancel();
    return QTreeView::event(event);
}

void VKLSpaceListOutlineView::keyPressEvent(QKeyEvent* event)
{
    // Type-to-select times keys by when they were typed, not by when they are handled.
    if (!m_keyClock.isValid())
        m_keyClock.start();
    m_keyTimestamp =
        event->timestamp() ? quint64(event->timestamp()) : quint64(m_keyClock.elapsed());
    m_clickRename.cancel();
    // Keys the rename's field leaves alone (Up, Down, the page keys) come up here: they
    // neither end the rename nor move the selection under it.
    if (state() == EditingState ||
        (QApplication::focusWidget() != this && isAncestorOf(QApplication::focusWidget()))) {
        event->accept();
        return;
    }
    if (handleKey(VKLKeyEventAdapter::keyEvent(*event)))
        return;
    if (VKLArrowStart::selectCurrent(*this, *event, false, m_currentCommand,
                                     QItemSelectionModel::ClearAndSelect |
                                         QItemSelectionModel::Rows))
        return;
    QTreeView::keyPressEvent(event);
}

// Qt's tree answers its first row for every key while no row is current, as it is once the
// rows came in after the view took the keyboard (a folder shown again, one gone back to): End
// selected the first row. End goes to the last shown row whatever row is current.
QModelIndex VKLSpaceListOutlineView::moveCursor(CursorAction action,
                                                Qt::KeyboardModifiers modifiers)
{
    if (action != MoveEnd || currentIndex().isValid() || !model())
        return QTreeView::moveCursor(action, modifiers);
    // The last shown row: the last of the top rows the filter leaves, and of an open folder
    // its own last shown row, down to a closed one.
    QModelIndex last;
    for (QModelIndex parent = rootIndex();;) {
        QModelIndex found;
        for (int row = model()->rowCount(parent) - 1; row >= 0 && !found.isValid(); --row) {
            if (!isRowHidden(row, parent))
                found = model()->index(row, 0, parent);
        }
        if (!found.isValid())
            return last;
        last = found;
        if (!isExpanded(last))
            return last;
        parent = last;
    }
}

bool VKLSpaceListOutlineView::handleKey(const platform::KeyEvent& key)
{
    if (paneKeyHandler && paneKeyHandler(key))
        return true;
    if (key.keyCode == kTab)
        return true;
    // Home, End and the page keys are Qt's own: they move the selection (Shift extends it from
    // the anchor), as in the desktop's other file managers.
    return key.keyCode == kRightArrow && rightArrow && rightArrow();
}

void VKLSpaceListOutlineView::forwardKey(const platform::KeyEvent& key, bool keyDown)
{
    m_clickRename.cancel();
    if (!keyDown || handleKey(key))
        return;
    // What Qt's own handling does with the keys a preview passes on: moving and opening.
    static const std::pair<int, int> keys[] = {{125, Qt::Key_Down},
                                               {126, Qt::Key_Up},
                                               {123, Qt::Key_Left},
                                               {124, Qt::Key_Right},
                                               {36, Qt::Key_Return}};
    for (const auto& [code, qtKey] : keys) {
        if (key.keyCode != code)
            continue;
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QTreeView::keyPressEvent(&event);
        return;
    }
}

void VKLSpaceListOutlineView::focusInEvent(QFocusEvent* event)
{
    if (focused)
        focused();
    QTreeView::focusInEvent(event);
}

void VKLSpaceListOutlineView::focusOutEvent(QFocusEvent* event)
{
    m_clickRename.cancel();
    QTreeView::focusOutEvent(event);
}

bool VKLSpaceListOutlineView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Renames start on the name only, and a click on a selected name only while allowed (not
    // while a context menu is open).
    if (trigger != AllEditTriggers && index.column() != 0)
        return false;
    // Qt's own wait (the double-click interval) is too short: a key typed after the click
    // landed in the field.
    if (trigger == SelectedClicked) {
        armClickRename(index);
        return false;
    }
    if (!QTreeView::edit(index, trigger, event))
        return false;
    m_clickRename.cancel();
    setEditingRow(index);
    return true;
}

bool VKLSpaceListOutlineView::finishEditing()
{
    m_clickRename.cancel();
    return VKLNameEditingView::finishEditing();
}

void VKLSpaceListOutlineView::armClickRename(const QModelIndex& row)
{
    // A plain click on the sole selection, selected before the press, and only while allowed
    // (not while a context menu is open). A click on one row of several picks that row.
    if (!m_plainPress || !m_pressWasSelected || m_pressAmongOthers ||
        (canEditName && !canEditName()))
        return;
    const QPersistentModelIndex clicked(row);
    m_clickRename.start([this, clicked] {
        const QModelIndex current = currentIndex();
        if (!clicked.isValid() || state() != NoState || !hasFocus() ||
            current.row() != clicked.row() || current.parent() != clicked.parent() ||
            !selectionModel()->isRowSelected(clicked.row(), clicked.parent()) ||
            othersSelected(clicked) || (canEditName && !canEditName()))
            return;
        edit(clicked);
    });
}

void VKLSpaceListOutlineView::mousePressEvent(QMouseEvent* event)
{
    m_clickRename.cancel();
    const QModelIndex pressed = indexAt(event->position().toPoint());
    m_pressWasSelected = pressed.isValid() && selectionModel()->isSelected(pressed);
    m_pressPosition = event->position().toPoint();
    m_pressing = event->button() == Qt::LeftButton;
    m_plainPress = m_pressing && event->modifiers() == Qt::NoModifier;
    m_pressAmongOthers = m_pressWasSelected && othersSelected(pressed);
    QTreeView::mousePressEvent(event);
}

bool VKLSpaceListOutlineView::othersSelected(const QModelIndex& row) const
{
    const QItemSelection selection = selectionModel()->selection();
    return std::any_of(selection.cbegin(), selection.cend(), [&](const QItemSelectionRange& range) {
        return range.height() > 1 || range.topLeft().row() != row.row() ||
               range.parent() != row.parent();
    });
}

void VKLSpaceListOutlineView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex released = indexAt(event->position().toPoint());
    // Released where it was pressed, without a drag and without modifiers: the row alone is
    // selected and becomes the anchor of a following Shift-click or Shift-arrow.
    const bool pickOne = m_pressing && m_pressAmongOthers && event->button() == Qt::LeftButton &&
                         event->modifiers() == Qt::NoModifier && released.isValid() &&
                         released.row() == indexAt(m_pressPosition).row() &&
                         released.parent() == indexAt(m_pressPosition).parent();
    m_pressing = false;
    QTreeView::mouseReleaseEvent(event);
    if (pickOne && state() != EditingState)
        selectAlone(released);
}

void VKLSpaceListOutlineView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressing && (event->buttons() & Qt::LeftButton) && state() != DragSelectingState) {
        const QPoint moved = event->position().toPoint() - m_pressPosition;
        if (moved.manhattanLength() >= QApplication::startDragDistance()) {
            m_pressing = false;
            // Up or down from a row that was not selected: select the rows passed over.
            if (VKLSpaceDragDrop::selectsRows(moved, m_pressWasSelected))
                setState(DragSelectingState);
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void VKLSpaceListOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click comes as this event alone, without a press.
    m_clickRename.cancel();
    QTreeView::mouseDoubleClickEvent(event);
    if (doubleClicked && event->button() == Qt::LeftButton)
        doubleClicked(indexAt(event->position().toPoint()));
}

void VKLSpaceListOutlineView::startDrag(Qt::DropActions supportedActions)
{
    QModelIndexList names;
    for (const QModelIndex& row : selectionModel()->selectedRows(0)) {
        if (model()->flags(row) & Qt::ItemIsDragEnabled)
            names.append(row);
    }
    QMimeData* data = names.isEmpty() ? nullptr : model()->mimeData(names);
    if (!data)
        return;
    if (dragDrop.dragStarted)
        dragDrop.dragStarted();
    // The picture under the pointer shows the names only: whole rows, as Qt draws them, are
    // wider than a pane and hide the folder they are dragged onto. The files themselves are
    // moved by the drop's target, never by removing rows here.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    QPoint hotSpot;
    drag->setPixmap(namesPixmap(names, &hotSpot));
    drag->setHotSpot(hotSpot);
    drag->exec(supportedActions, defaultDropAction());
    // QDrag::exec has returned: the drag is over, whatever became of it.
    if (dragDrop.dragEnded)
        dragDrop.dragEnded();
}

QPixmap VKLSpaceListOutlineView::namesPixmap(const QModelIndexList& names, QPoint* hotSpot)
{
    QRect bounds;
    std::vector<std::pair<QModelIndex, QRect>> shown;
    for (const QModelIndex& name : names) {
        // As wide as the icon and the name need, not the whole column.
        QRect cell = visualRect(name).intersected(viewport()->rect());
        const int wanted = iconSize().width() +
                           fontMetrics().horizontalAdvance(name.data(Qt::DisplayRole).toString()) +
                           kDragNameMargin;
        cell.setWidth(std::min(cell.width(), wanted));
        if (cell.isEmpty())
            continue;
        shown.emplace_back(name, cell);
        bounds |= cell;
    }
    if (bounds.isEmpty())
        return {};
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(bounds.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (const auto& [name, cell] : shown) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = cell.translated(-bounds.topLeft());
        option.state |= QStyle::State_Selected;
        itemDelegateForIndex(name)->paint(&painter, option, name);
    }
    *hotSpot = m_pressPosition - bounds.topLeft();
    return pixmap;
}

bool VKLSpaceListOutlineView::judgeDrop(QDropEvent* event)
{
    const auto target = dragDrop.judge(event, this);
    setDropRow(target.value_or(QModelIndex()), target && !target->isValid());
    return target.has_value();
}

void VKLSpaceListOutlineView::setDropRow(const QPersistentModelIndex& row, bool wholeList)
{
    if (row == m_dropRow && wholeList == m_dropOnList)
        return;
    m_dropRow = row;
    m_dropOnList = wholeList;
    viewport()->update();
}

void VKLSpaceListOutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    judgeDrop(event);
}

void VKLSpaceListOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    judgeDrop(event);
}

void VKLSpaceListOutlineView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropRow({}, false);
    QTreeView::dragLeaveEvent(event);
}

void VKLSpaceListOutlineView::dropEvent(QDropEvent* event)
{
    setDropRow({}, false);
    dragDrop.drop(event, this);
}

void VKLSpaceListOutlineView::paintEvent(QPaintEvent* event)
{
    if (painting)
        painting(true);
    QTreeView::paintEvent(event);
    if (painting)
        painting(false);
    if (!m_dropRow.isValid() && !m_dropOnList)
        return;
    QRect frame = viewport()->rect();
    if (m_dropRow.isValid()) {
        const QRect row = visualRect(m_dropRow);
        frame = QRect(0, row.top(), viewport()->width(), row.height());
    }
    VKLSpaceDragDrop::paintTargetFrame(*viewport(), frame);
}

void VKLSpaceListOutlineView::drawBranches(QPainter* painter, const QRect& rect,
                                           const QModelIndex& index) const
{
    if (!refusal || !refusal(index))
        return QTreeView::drawBranches(painter, rect, index);
    const int edge = indentation();
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const QRect own(leftToRight ? rect.right() + 1 - edge : rect.left(), rect.top(), edge,
                    rect.height());
    VKLRefusedFolderMarks::paint(*painter, own, palette());
}

bool VKLSpaceListOutlineView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && refusal) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex row = indexAt(help->pos());
        const QRect name = visualRect(row.siblingAtColumn(0));
        const bool onMark = layoutDirection() == Qt::LeftToRight ? help->pos().x() < name.left()
                                                                 : help->pos().x() > name.right();
        if (row.isValid() && onMark) {
            if (const auto reason = refusal(row.siblingAtColumn(0))) {
                QToolTip::showText(help->globalPos(), *reason, viewport());
                return true;
            }
        }
    }
    return QTreeView::viewportEvent(event);
}
