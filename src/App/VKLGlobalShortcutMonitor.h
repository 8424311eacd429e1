#pragma once

#include "App/VKLHotkey.h"
#include "Platform/Runtime/Injectable.h"

#include <functional>
#include <memory>
#include <optional>

// The system-wide shortcut monitor: keys that reach the program while another application is
// in front. The shared one, made on first use, grabs keys on X11 (platform's
// GlobalShortcutMonitor, on the application's X connection, so make it after the application
// object); elsewhere no shortcut can be registered and each attempt is said in one printed
// line. Main thread only; `pressed` runs on the main thread.
class VKLGlobalShortcutMonitor : public platform::InjectableService<VKLGlobalShortcutMonitor> {
public:
    using Registration = int;

    virtual ~VKLGlobalShortcutMonitor();

    // Whether a system-wide shortcut can be made of the hotkey (it needs a key).
    virtual bool canMakeShortcut(const VKLHotkey& hotkey) const = 0;
    // Registers the hotkey for key presses; none when no shortcut can be made of it or the
    // desktop refuses the key (another program holds it). Two registrations of one hotkey are
    // both kept; which fires is the monitor's affair.
    virtual std::optional<Registration> add(const VKLHotkey& hotkey,
                                            std::function<void(Registration)> pressed) = 0;
    virtual void remove(Registration registration) = 0;

private:
    friend class platform::InjectableService<VKLGlobalShortcutMonitor>;
    static std::unique_ptr<VKLGlobalShortcutMonitor> makeDefault();
};
