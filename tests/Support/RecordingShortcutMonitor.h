#pragma once

#include "App/VKLGlobalShortcutMonitor.h"

#include <QStringList>
#include <map>

namespace tarnix::test {

// A system-wide shortcut monitor that grabs no key: it keeps the registered hotkeys, makes no
// shortcut of a hotkey without a key, and lets a test press one.
class RecordingShortcutMonitor : public VKLGlobalShortcutMonitor {
public:
    bool canMakeShortcut(const VKLHotkey& hotkey) const override { return !hotkey.key.isEmpty(); }
    std::optional<Registration> add(const VKLHotkey& hotkey,
                                    std::function<void(Registration)> pressed) override
    {
        if (!canMakeShortcut(hotkey) || refused.contains(hotkey.displayString()))
            return std::nullopt;
        const Registration registration = ++m_last;
        registered[registration] = {hotkey, std::move(pressed)};
        return registration;
    }
    void remove(Registration registration) override { registered.erase(registration); }

    // The display strings of the registered hotkeys, in registration order.
    QStringList hotkeys() const
    {
        QStringList texts;
        for (const auto& [registration, entry] : registered)
            texts << entry.first.displayString();
        return texts;
    }
    // Presses every registration of the hotkey; false when none is registered.
    bool press(const QString& text)
    {
        bool fired = false;
        const auto copy = registered;
        for (const auto& [registration, entry] : copy) {
            if (entry.first == VKLHotkey(text)) {
                entry.second(registration);
                fired = true;
            }
        }
        return fired;
    }

    std::map<Registration, std::pair<VKLHotkey, std::function<void(Registration)>>> registered;
    // Hotkeys (display strings) the desktop refuses, as one another program holds.
    QStringList refused;

private:
    Registration m_last = 0;
};

} // namespace tarnix::test
