/*
 * Turns keys, double clicks and right clicks on the result list into calls on the search
 * controller, which does the work. The view keeps only a reference to the controller, so the
 * controller has to outlive it.
 */
#include "VKLSearchTableView.h"

#include "Tools/VKLSearchKeys.h"
#include "UI/Vocabulary/VKLContextMenuMaker.h"
#include "VKLSearchController.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

VKLSearchTableView::VKLSearchTableView(VKLSearchController& controller, QWidget* parent)
    : QListView(parent)
    , m_controller(controller)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setUniformItemSizes(true);
    // Opens the whole selection, not just the row that was clicked.
    connect(this, &QListView::doubleClicked, this,
            [this] { m_controller.openResult(m_controller.selectedPaths()); });
}

void VKLSearchTableView::keyPressEvent(QKeyEvent* event)
{
    switch (searchKeyCommand(event->key(), event->modifiers())) {
    case VKLSearchKeyCommand::open:
        return m_controller.openResult(m_controller.selectedPaths());
    case VKLSearchKeyCommand::close:
        return m_controller.closeWindow();
    case VKLSearchKeyCommand::focusField:
        return m_controller.inputTextField()->setFocus();
    case VKLSearchKeyCommand::search:
        return m_controller.startSearch();
    case VKLSearchKeyCommand::copy:
    case VKLSearchKeyCommand::cut:
        // Copy and cut share this call; the X key makes it a cut, any other key a copy.
        return m_controller.copySelection(event->key() == Qt::Key_X);
    case VKLSearchKeyCommand::quickLook:
        return m_controller.showPreview();
    case VKLSearchKeyCommand::none:
        break;
    }
    // Only keys without a command get here, so moving through the rows stays with the list.
    QListView::keyPressEvent(event);
}

void VKLSearchTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex row = indexAt(event->pos());
    if (!row.isValid())
        return;
    // A right click on one of three selected rows keeps all three for the menu; on an unselected
    // row it selects that one alone. This must precede resultsMenu(), which reads the selection.
    if (!selectionModel()->isSelected(row))
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
    const std::optional<VKLMenuDescription> description = m_controller.resultsMenu();
    if (!description)
        return;
    QMenu* menu = VKLContextMenuMaker::makeMenu(*description, this);
    // popup() returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
