#pragma once

#include "Model/VKLFileEntry.h"
#include "Model/VKLSpaceViewColumnId.h"
#include "SpaceView/VKLOpenWithMenu.h"
#include "SpaceView/VKLShareServicesMenu.h"
#include "Vocabulary/VKLActionType.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <functional>
#include <optional>
#include <vector>

class VKLApplicationCatalog;
class VKLSpaceActionDispatcher;
class VKLSpaceCommands;
class VKLSpaceContent;

// The context menu of a content view, built anew for each opening as a plain description:
// the actions of "settings_enabled_context_menu_items" in their order, each as its context
// allows (an entry menu for the clicked or selected entries, a folder menu for the shown
// folder). Plain commands go to the action dispatcher with the menu's entries. Main thread.
class VKLContextMenuBuilder {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    enum class Request {
        entry,      // a secondary click on an entry
        background, // a secondary click on empty space
        button,     // the pane's or the toolbar's action button
    };

    VKLContextMenuBuilder(VKLSpaceContent& content, VKLSpaceActionDispatcher& dispatcher,
                          VKLSpaceCommands& commands, VKLApplicationCatalog& catalog);

    // What the view type adds for VisibleColumns (the list view's column choice); nothing
    // when unset.
    std::function<void(VKLMenuDescription&)> appendViewMenuItems;

    // The menu of a secondary click; `entry` is the one under the pointer, if any. A click on
    // an entry outside the selection selects it alone first.
    std::optional<VKLMenuDescription> menuForClick(const VKLFileEntryPtr& entry);
    // None without a root or while the folder is not shown normally.
    std::optional<VKLMenuDescription> buildContextMenu(Request request);

    void menuWillOpen();
    // Renaming by a click and the clicked entry stay off for a moment after the menu closed,
    // until the chosen item's action has run.
    void menuDidClose();

    // Item handlers.
    void menuItemClicked(VKLActionType action);
    void sortMenuItemClicked(const QString& title);
    void foldersOnTopClicked();
    void moveViewToClicked(int tag);
    void newFileMenuItemClicked(int tag);

    VKLOpenWithMenu& openWithMenu() { return m_openWith; }
    VKLShareServicesMenu& shareServicesMenu() { return m_shareServices; }

private:
    void appendContextMenuItem(VKLMenuDescription& menu, VKLActionType action,
                               const Entries& entries);
    void appendActionItem(VKLMenuDescription& menu, VKLActionType action,
                          const std::optional<QString>& title = std::nullopt);
    bool appendEntryItem(VKLMenuDescription& menu, VKLActionType action, const Entries& entries);
    bool appendFolderItem(VKLMenuDescription& menu, VKLActionType action, const Entries& entries);
    void appendBookmarkItem(VKLMenuDescription& menu, const Entries& entries);
    void appendStartPathItem(VKLMenuDescription& menu, const Entries& entries);
    void appendSortByMenu(VKLMenuDescription& menu);
    void appendMoveToMenu(VKLMenuDescription& menu);
    void appendNewFileMenu(VKLMenuDescription& menu);
    void appendTagItems(VKLMenuDescription& menu, const Entries& entries);
    bool isFolderMenu(Request request, const Entries& entries) const;
    // The Trash's own: what makes sense for trashed items, emptying for the place itself.
    VKLMenuDescription trashMenu(bool folderMenu, const Entries& entries);

    VKLSpaceContent& m_content;
    VKLSpaceActionDispatcher& m_dispatcher;
    VKLSpaceCommands& m_commands;
    VKLOpenWithMenu m_openWith;
    VKLShareServicesMenu m_shareServices;
};

// The title of a sort column in menus, and the column of such a title.
QString sortColumnTitle(VKLSpaceViewColumnId column);
std::optional<VKLSpaceViewColumnId> sortColumnForTitle(const QString& title);
