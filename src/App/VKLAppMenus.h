#pragma once

#include "App/VKLHotkey.h"
#include "Vocabulary/VKLActionType.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The dynamic parts of the application menus, described without widgets: which menu items show
// which action's hotkey, and the items of the workspace and dock menus. The menu bar builds
// QActions from these.
namespace VKLAppMenus {

// The menu items whose shortcut follows an action's hotkey, in the order they are handled:
// item name (as "File.NewFolder") and action.
struct HotkeyRow {
    const char* item;
    VKLActionType action;
};
const QList<HotkeyRow>& hotkeyRows();

// The key sequence of a hotkey: ⌘ is Ctrl, ⌥ Alt, ⌃ Meta, ⇧ Shift; none (or a hotkey without a
// key) clears the item's shortcut.
QKeySequence keySequence(const std::optional<VKLHotkey>& hotkey);
// Whether a hotkey's key types a character (a letter, a digit, punctuation), unlike the keys
// written with a symbol (Delete, the arrows, Space, ...) and the function keys.
bool typesCharacter(const QString& key);
// A hotkey as the menus show it ("Ctrl+Shift+N", the desktop's own words); empty for none.
// Files keep the glyph form (VKLHotkey::displayString); this is only what the user reads.
QString shortcutText(const std::optional<VKLHotkey>& hotkey);

struct Item {
    enum class Kind { OpenWorkspace, Separator, DeleteWorkspace, NewWorkspace, NewWorkspaceTab };
    Kind kind;
    QString title; // the workspace's name for OpenWorkspace; empty for the others (see kind)
    QKeySequence shortcut;
    bool checked = false;

    bool operator==(const Item&) const = default;
};

// The saved workspaces with their global shortcuts, the current window's workspace checked,
// then: separator, Delete Workspace, separator, New Workspace, New Workspace Tab.
QList<Item> workspaceMenu(const QStringList& savedNames,
                          const std::function<std::optional<VKLHotkey>(const QString&)>& hotkey,
                          const std::optional<QString>& currentName);

// The saved workspaces without an open window, a separator when there was one, New Workspace.
QList<Item> dockMenu(const QStringList& savedNames,
                     const std::function<bool(const QString&)>& isOpen);

} // namespace VKLAppMenus
