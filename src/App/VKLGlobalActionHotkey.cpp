#include "VKLGlobalActionHotkey.h"

VKLGlobalActionHotkey::VKLGlobalActionHotkey(std::function<void()> action)
    : m_action(std::move(action))
{}

void VKLGlobalActionHotkey::registerHotkey(const std::optional<VKLHotkey>& hotkey)
{
    VKLGlobalShortcutMonitor& monitor = VKLGlobalShortcutMonitor::shared();
    if (m_registration)
        monitor.remove(*m_registration);
    m_registration.reset();
    m_hotkey = hotkey;
    if (!hotkey || !monitor.canMakeShortcut(*hotkey))
        return;
    m_registration = monitor.add(*hotkey, [action = m_action](auto) {
        if (action)
            action();
    });
}
