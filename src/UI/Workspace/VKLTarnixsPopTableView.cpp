/*
 * Handles hovering, row buttons and the context menu of the workspace list. Mouse moves,
 * scrolling, showing, hiding and model changes all lead to setHovered, which starts one fade for
 * the name left and one for the name entered. The fades write m_opacity, which the cell view reads
 * through the buttonOpacity callback. A left press on a button is held in m_pressedButton until
 * the release, which emits buttonClicked only on the same button of the same row.
 */
#include "VKLTarnixsPopTableView.h"

#include "UI/Vocabulary/VKLContextMenuMaker.h"
#include "Workspace/VKLWorkspaceListMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVariantAnimation>

VKLTarnixsPopTableView::VKLTarnixsPopTableView(QWidget* parent)
    : QListView(parent)
    , m_cellView(new VKLSpacesPopCellView(this))
{
    setItemDelegate(m_cellView);
    m_cellView->buttonOpacity = [this](const QModelIndex& index) { return buttonOpacity(index); };
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // the owner starts every edit
    setDragEnabled(false);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

VKLTarnixsPopTableView::~VKLTarnixsPopTableView() = default;

void VKLTarnixsPopTableView::setModel(QAbstractItemModel* model)
{
    // An old model that lives on would otherwise keep triggering hover updates here.
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QListView::setModel(model);
    if (!model)
        return;
    // Rows that move under a resting mouse change the hovered row.
    const auto follow = [this] {
        // Queued, so that the row under the mouse is looked up after the model has finished its
        // change and the view has taken it in.
        QMetaObject::invokeMethod(this, &VKLTarnixsPopTableView::updateHoverFromCursor,
                                  Qt::QueuedConnection);
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(model, &QAbstractItemModel::modelReset, this, follow);
    connect(model, &QAbstractItemModel::layoutChanged, this, follow);
    connect(model, &QAbstractItemModel::dataChanged, this, follow);
}

VKLMenuDescription VKLTarnixsPopTableView::menuDescription(const QPoint& position)
{
    const QModelIndex row = indexAt(position);
    if (row.isValid() && !selectionModel()->isSelected(row))
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
    // The clicked row becomes current without a change to the selection just settled.
    if (row.isValid())
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    // Counted after the selection has been adjusted: with rows 0 and 2 selected, a click on row 1
    // gives 1, a click on row 2 gives 2. A click below the last row keeps the selection and gives
    // 2 as well.
    const int selected = int(selectionModel()->selectedRows().size());
    // The menu gets its own copy, so assigning a new menuHandler does not affect a menu already
    // built.
    auto handler = menuHandler;
    return VKLWorkspaceListMenu::describe(selected, m_multiTypeShow, [handler](int tag) {
        if (handler)
            handler(tag);
    });
}

void VKLTarnixsPopTableView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = VKLContextMenuMaker::makeMenu(menuDescription(event->pos()), this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

std::optional<VKLSpacesPopCellView::Button>
VKLTarnixsPopTableView::buttonAt(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return std::nullopt;
    return VKLSpacesPopCellView::buttonAt(index, visualRect(index), position);
}

void VKLTarnixsPopTableView::mousePressEvent(QMouseEvent* event)
{
    // Each new press forgets a button whose release has not come.
    m_pressedButton.reset();
    if (event->button() == Qt::LeftButton) {
        if (const auto button = buttonAt(event->position().toPoint())) {
            m_pressedButton = button;
            m_pressedButtonRow = indexAt(event->position().toPoint());
            event->accept();
            return;
        }
    }
    QListView::mousePressEvent(event);
}

void VKLTarnixsPopTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedButton) {
        // Cleared before the signal goes out, so that a slot finds no press pending.
        const auto pressed = std::exchange(m_pressedButton, std::nullopt);
        const QPoint position = event->position().toPoint();
        // The pressed row is a persistent index and moves with its row: if a row is inserted above
        // pressed row 2, the release must hit row 3. A release elsewhere emits nothing, but is
        // still kept from the base class, which never saw the press.
        if (event->button() == Qt::LeftButton && buttonAt(position) == pressed &&
            indexAt(position) == m_pressedButtonRow)
            Q_EMIT buttonClicked(m_pressedButtonRow.row(), *pressed);
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void VKLTarnixsPopTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a fast pair here. Over a button it is swallowed, so it
    // neither presses the button again nor counts as a double click on the list.
    if (buttonAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClickedAnywhere();
}

void VKLTarnixsPopTableView::startDrag(Qt::DropActions)
{
    // Rows are never dragged out of the list.
}

// --- Hover -----------------------------------------------------------------------------------

double VKLTarnixsPopTableView::buttonOpacity(const QModelIndex& index) const
{
    return m_opacity.value(index.data().toString(), 0.0);
}

void VKLTarnixsPopTableView::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(indexAt(event->position().toPoint()));
    QListView::mouseMoveEvent(event);
}

void VKLTarnixsPopTableView::leaveEvent(QEvent* event)
{
    setHovered({});
    QListView::leaveEvent(event);
}

void VKLTarnixsPopTableView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    updateHoverFromCursor();
}

void VKLTarnixsPopTableView::hideEvent(QHideEvent* event)
{
    setHovered({});
    QListView::hideEvent(event);
}

void VKLTarnixsPopTableView::scrollContentsBy(int dx, int dy)
{
    // The base class scrolls first, so that the lookup below sees the rows at their new places.
    QListView::scrollContentsBy(dx, dy);
    updateHoverFromCursor();
}

void VKLTarnixsPopTableView::updateHoverFromCursor()
{
    if (!isVisible() || !model()) {
        setHovered({});
        return;
    }
    const QPoint position = viewport()->mapFromGlobal(QCursor::pos());
    setHovered(viewport()->rect().contains(position) ? indexAt(position) : QModelIndex());
}

void VKLTarnixsPopTableView::setHovered(const QModelIndex& index)
{
    const QString before = m_hovered.isValid() ? m_hovered.data().toString() : QString();
    const QString now = index.isValid() ? index.data().toString() : QString();
    // Stored even when the name is the same, since the index may be a different one. The fades
    // depend on names alone, so moving within a row does not restart them.
    m_hovered = index;
    if (before == now)
        return;
    if (!before.isEmpty())
        fade(before, 0);
    if (!now.isEmpty())
        fade(now, 1);
}

void VKLTarnixsPopTableView::fade(const QString& name, double to)
{
    // Only one fade runs per name. The old one leaves the map before it is stopped, so its
    // finished handler could no longer touch the opacity.
    if (QVariantAnimation* running = m_fades.take(name)) {
        running->stop();
        running->deleteLater();
    }
    // Starts from the opacity reached so far to avoid a jump: a mouse that leaves after 100 of the
    // 200 ms finds 0.5 and fades from there to 0, again over 200 ms.
    const double from = m_opacity.value(name, 0.0);
    if (from == to)
        return;
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(fadeMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, name](const QVariant& v) {
        m_opacity.insert(name, v.toDouble());
        viewport()->update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, name, animation, to] {
        if (m_fades.value(name) != animation)
            return;
        m_fades.remove(name);
        // A missing name reads as 0, so faded-out names need no entry.
        if (to <= 0)
            m_opacity.remove(name);
        else
            m_opacity.insert(name, to);
        animation->deleteLater();
        viewport()->update();
    });
    // Entered before the start, because the finished handler recognises its animation by this
    // entry.
    m_fades.insert(name, animation);
    animation->start();
}
