/*
 * Keeps at most one registration in the shared monitor and swaps it by adding the new key before
 * removing the old one, so a refusal loses nothing.
 */
#include "VKLGlobalActionHotkey.h"

VKLGlobalActionHotkey::VKLGlobalActionHotkey(std::function<void()> action, QString identifier,
                                             QString description)
    : m_action(std::move(action))
    , m_identifier(std::move(identifier))
    , m_description(std::move(description))
{}

bool VKLGlobalActionHotkey::registerHotkey(const std::optional<VKLHotkey>& hotkey)
{
    VKLGlobalShortcutMonitor& monitor = VKLGlobalShortcutMonitor::shared();
    m_hotkey = hotkey;
    std::optional<VKLGlobalShortcutMonitor::Registration> added;
    if (hotkey && hotkey->suitsWholeDesktop() && monitor.canMakeShortcut(*hotkey)) {
        added = monitor.add(*hotkey, [action = m_action](auto) {
            if (action)
                action();
        });
        // Refused by the desktop: the earlier shortcut keeps working.
        if (!added)
            return false;
        monitor.describe(*added, m_identifier, m_description);
    }
    // Also reached with added empty, when the hotkey is none or unfit for a system-wide shortcut:
    // the old registration then goes without a successor.
    if (m_registration)
        monitor.remove(*m_registration);
    m_registration = added;
    return !hotkey || added.has_value();
}
