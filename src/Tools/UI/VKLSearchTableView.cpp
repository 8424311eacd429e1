/*
 * Turns clicks, keys and menu choices on the search results into calls on the controller, which
 * carries them out. Keys are mapped by searchKeyCommand and menu rows by searchMenuItems, so this
 * view only dispatches. Opening and the menu read their targets from the controller's
 * selectedPaths(), so the selection has to be right before that call.
 */
#include "VKLSearchTableView.h"

#include "Core/VKLConf.h"
#include "Platform/Files/FileSystem.h"
#include "Tools/VKLSearchKeys.h"
#include "Tools/VKLSearchMenu.h"
#include "VKLSearchController.h"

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
    // Results can be dragged out, but the list accepts no drops.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setUniformItemSizes(true);
    // Opens the whole selection, not just the row under the pointer.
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
        // Copy and cut share this branch, so the key tells them apart: X cuts, any other key
        // mapped here copies.
        return m_controller.copySelection(event->key() == Qt::Key_X);
    case VKLSearchKeyCommand::quickLook: // no preview panel to show yet
    case VKLSearchKeyCommand::none:
        break;
    }
    // The handled commands have returned by now; the remaining keys get the list view's own
    // handling.
    QListView::keyPressEvent(event);
}

void VKLSearchTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex row = indexAt(event->pos());
    if (!row.isValid())
        return;
    // A right click inside the selection keeps it, so the menu acts on all selected rows. On an
    // unselected row the selection must move there first, because the paths are read just below.
    if (!selectionModel()->isSelected(row))
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
    const QStringList paths = m_controller.selectedPaths();
    if (paths.isEmpty())
        return;
    VKLSearchMenuFacts facts{paths, !VKLConf::terminalApp().value().isEmpty(),
                             !VKLConf::editorApp().value().isEmpty(), false, false};
    // Only a single path is looked up; with several, both folder facts stay false. Links are
    // followed, so a link to a folder counts as a folder.
    const auto folderFacts =
        paths.size() == 1 ? platform::FileSystem::shared().attributesFollowingLinks(paths.front())
                          : std::nullopt;
    if (folderFacts && folderFacts->type == platform::ItemType::directory) {
        facts.singleExistingFolder = true;
        facts.folderBookmarked =
            VKLConf::cachedFavoriteUrls().value().contains(folderBookmark(paths.front()));
    }
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu has to outlive this function and deletes itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const VKLSearchMenuItem& item : searchMenuItems(facts)) {
        if (item.kind == VKLSearchMenuItem::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        // Copied for the lambda, which runs after the loop and its item reference are gone.
        const VKLActionType action = item.action;
        menu->addAction(item.title, this, [this, action] { m_controller.runCommand(action); });
    }
    menu->popup(event->globalPos());
}
