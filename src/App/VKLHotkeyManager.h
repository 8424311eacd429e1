#pragma once

#include "App/VKLGlobalActionHotkey.h"
#include "App/VKLGlobalShortcutMonitor.h"
#include "App/VKLHotkey.h"
#include "Vocabulary/VKLActionType.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
struct KeyEvent;
}

// The keyboard shortcuts of the actions: the built-in defaults, the user's own hotkeys and
// the file "hotkey.json" in the data folder that keeps the user's across launches; and the
// system-wide shortcuts that activate workspaces (through VKLGlobalShortcutMonitor). Main
// thread.
class VKLHotkeyManager {
public:
    VKLHotkeyManager();
    static VKLHotkeyManager& shared();

    QString configFile() const { return m_configFile; }

    // Reads the user's hotkeys. A file that does not decode is moved aside as
    // "hotkey.json.damaged" (one logged line), so the next change cannot overwrite it; the
    // defaults apply meanwhile. Then registers the system-wide shortcuts: the one that
    // activates workspaces and those the saved workspaces carry, and follows renamed and
    // deleted workspaces from then on.
    void load();
    // Writes the user's hotkeys (never the defaults) whole, replacing the file atomically.
    void save();

    // Each of these saves and then emits VKLSettingsChanges::customHotkeysChanged.
    void setHotkey(VKLActionType action, const VKLHotkey& hotkey);
    void resetHotkey(VKLActionType action);
    void resetAllHotkeys();

    // The user's hotkey of the action, else its default while no other action has the user's
    // hotkey on that key, else none.
    std::optional<VKLHotkey> hotkey(VKLActionType action) const;
    // The first of the action's built-in keys: the one its menu item shows.
    std::optional<VKLHotkey> defaultHotkey(VKLActionType action) const;
    // Every built-in key of the action: the program's own, then the desktop's (Delete as well
    // as Ctrl+Backspace moves to the Trash).
    std::vector<VKLHotkey> defaultHotkeys(VKLActionType action) const;
    const std::map<VKLActionType, VKLHotkey>& customHotkeys() const { return m_hotkeys; }

    // The action a key press stands for. A user's hotkey wins over every default, and the
    // default of an action the user gave another hotkey no longer applies.
    std::optional<VKLActionType> action(const platform::KeyEvent& event) const;

    // --- System-wide shortcuts -------------------------------------------------------------
    // The shortcut that activates workspaces; none before load().
    const VKLGlobalActionHotkey* globalActivateWorkspaces() const
    {
        return m_globalActivateWorkspaces ? &*m_globalActivateWorkspaces : nullptr;
    }
    // Registers the workspace's shortcut from a hotkey text, replacing (and clearing in the
    // workspace's file) the one it had; with `persist` the text is stored in its file. False,
    // changing nothing, when no shortcut can be made of the text (no key, or one that does not
    // suit the whole desktop) or the desktop refuses the key: the earlier shortcut then stays.
    bool registerWorkspaceShortcut(const QString& name, const QString& hotkeyText, bool persist);
    // Removes the workspace's shortcut, when it has one, and clears it in its file.
    void unregisterWorkspaceShortcut(const QString& name);
    // The hotkey of the workspace's registered shortcut.
    std::optional<VKLHotkey> workspaceHotkey(const QString& name) const;
    // What the workspace's record keeps as its hotkey: the registered shortcut, else the text
    // its record held when registering it failed (a key another program holds, a key the
    // keyboard lacks, a desktop without grabs), so that saving the record does not erase it.
    std::optional<QString> storedWorkspaceHotkey(const QString& name) const;
    // A renamed workspace keeps its shortcut under the new name.
    void moveWorkspaceShortcut(const QString& from, const QString& to);

    // The activate-workspaces shortcut: the one saved workspace opens, several show the
    // chooser, none opens (and so creates) the default workspace.
    void activateWorkspaces();
    // A workspace's shortcut: opens its window while its file exists.
    void activateWorkspace(VKLGlobalShortcutMonitor::Registration registration);
    // Shows the chooser of workspaces; the workspace windows install it.
    void setWorkspaceChooser(std::function<void()> show) { m_showChooser = std::move(show); }

private:
    struct WorkspaceShortcut {
        VKLGlobalShortcutMonitor::Registration registration;
        VKLHotkey hotkey;
    };

    void changed();
    void registerActivateWorkspaces();
    void registerSavedWorkspaces();
    static void describeWorkspaceShortcut(VKLGlobalShortcutMonitor::Registration registration,
                                          const QString& name);
    static void openWorkspace(const QString& name);
    // Writes the workspace's shortcut into its record: through its open window, which saves
    // the whole record with the shortcut registered now, else into its file (a missing or
    // damaged file is left alone).
    void storeWorkspaceHotkey(const QString& name, const std::optional<QString>& text);

    QString m_configFile;
    std::map<VKLActionType, VKLHotkey> m_hotkeys;
    std::vector<std::pair<VKLActionType, VKLHotkey>> m_defaultHotkeys;
    std::optional<VKLGlobalActionHotkey> m_globalActivateWorkspaces;
    std::map<QString, WorkspaceShortcut> m_spaceActions;
    std::map<QString, QString> m_unregisteredTexts;
    std::function<void()> m_showChooser;
};
