#pragma once

#include "Vocabulary/VKLActionType.h"

#include <QObject>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;

// The application menus every workspace window shows in its menu bar: one set of QActions
// shared by all windows, whose shortcuts follow the user's hotkeys (reapplied when they
// change). A command goes to the active workspace window: Edit commands to a focused text
// field first, pane commands to the window's active pane. While a menu is open its items show
// the titles and enabled states of the active window; closed, every item stays enabled so its
// shortcut always reaches the command, which checks again. The workspace menu and the New File
// submenu are built each time they open. Main thread.
class VKLAppMenuBar : public QObject {
    Q_OBJECT
public:
    explicit VKLAppMenuBar(QObject* parent = nullptr);
    ~VKLAppMenuBar() override;

    // Adds the application menus to a window's menu bar.
    void fill(QMenuBar& bar);

    // The shared item of an action that has a menu item; null for the others.
    QAction* action(VKLActionType action) const;
    QAction* newFileAction() const { return m_newFile; }
    QAction* preferencesAction() const { return m_preferences; }

    // Sets every item's shortcut from its action's current hotkey (none clears it).
    void applyMenuItemHotkeys();
    // Titles and enabled states as the active window stands; the Go items' images from the
    // first call on (a menu about to show).
    void validate();
    // Runs an action on the active window as its menu item does.
    void perform(VKLActionType action);

    // Rebuilds a workspace menu: the saved workspaces with their shortcuts (the current one
    // checked), then Delete Workspace, New Workspace, New Workspace Tab.
    void fillWorkspaceMenu(QMenu& menu);
    // The New File item: a submenu of templates for the active pane with two or more, else the
    // item is the command itself.
    void buildNewFileMenu();

private:
    QAction* addRow(VKLActionType action);
    QAction* addCommand(const QString& title, std::function<void()> run);
    void watchMenu(QMenu& menu);
    void enableAll();
    // The user folders' items: each folder's own name (and image, once images are shown),
    // shown while it exists.
    void showUserFolders();
    void showFolderImages();

    std::map<VKLActionType, QAction*> m_actions;
    QAction* m_newFile = nullptr;
    QAction* m_emptyTrash = nullptr;
    QAction* m_moveTab = nullptr;
    QAction* m_preferences = nullptr;
    QAction* m_feedback = nullptr;
    QAction* m_quit = nullptr;
    std::unique_ptr<QMenu> m_newFileMenu;
    bool m_folderImagesShown = false;
};
