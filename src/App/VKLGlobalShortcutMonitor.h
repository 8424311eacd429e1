#pragma once

#include "App/VKLHotkey.h"
#include "Platform/Runtime/Injectable.h"

#include <functional>
#include <memory>
#include <optional>

// The system-wide shortcut monitor: keys that reach the program while another application is
// in front. The application shell installs the real one (X11 key grabs) with setShared() at
// start; until then, and where no monitor exists, no shortcut can be made and each attempt is
// said in one printed line. Main thread only; `pressed` runs on the main thread.
class VKLGlobalShortcutMonitor : public platform::InjectableService<VKLGlobalShortcutMonitor> {
public:
    using Registration = int;

    virtual ~VKLGlobalShortcutMonitor();

    // Whether a system-wide shortcut can be made of the hotkey (it needs a key).
    virtual bool canMakeShortcut(const VKLHotkey& hotkey) const = 0;
    // Registers the hotkey for key presses; none when no shortcut can be made of it. Two
    // registrations of one hotkey are both kept; which fires is the monitor's affair.
    virtual std::optional<Registration> add(const VKLHotkey& hotkey,
                                            std::function<void(Registration)> pressed) = 0;
    virtual void remove(Registration registration) = 0;

private:
    friend class platform::InjectableService<VKLGlobalShortcutMonitor>;
    static std::unique_ptr<VKLGlobalShortcutMonitor> makeDefault();
};
