#pragma once

#include "App/VKLGlobalShortcutMonitor.h"
#include "App/VKLHotkey.h"

#include <functional>
#include <optional>

// One system-wide shortcut that runs an action (activating workspaces): registering another
// hotkey replaces the registered one; none removes it. A key the desktop refuses leaves the
// earlier registration in place (the monitor says so in one printed line).
class VKLGlobalActionHotkey {
public:
    // The identifier and description name the shortcut where the desktop lists shortcuts.
    VKLGlobalActionHotkey(std::function<void()> action, QString identifier, QString description);

    // False when the hotkey makes no shortcut or the desktop refused it.
    bool registerHotkey(const std::optional<VKLHotkey>& hotkey);

    // The hotkey last asked for, registered or not.
    const std::optional<VKLHotkey>& hotkey() const { return m_hotkey; }
    bool isRegistered() const { return m_registration.has_value(); }

private:
    std::function<void()> m_action;
    QString m_identifier;
    QString m_description;
    std::optional<VKLHotkey> m_hotkey;
    std::optional<VKLGlobalShortcutMonitor::Registration> m_registration;
};
