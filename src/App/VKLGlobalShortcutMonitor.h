#pragma once

#include "App/VKLHotkey.h"
#include "Platform/Desktop/GlobalShortcutMonitor.h"
#include "Platform/Runtime/Injectable.h"

#include <functional>
#include <memory>
#include <optional>

// The system-wide shortcut monitor: keys that reach the program while another application is
// in front. The shared one, made on first use, grabs keys on X11 (platform's
// GlobalShortcutMonitor, on the application's X connection, so make it after the application
// object); elsewhere through the desktop portal, which accepts every registration and answers
// later (status()); without either no shortcut can be registered and each attempt is said in
// one printed line. Changes of status() are announced by
// VKLGlobalShortcutChanges::statusChanged.
// Main thread only; `pressed` runs on the main thread.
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
    // Gives the registration a stable identifier and a description for a desktop that lists
    // shortcuts to the user.
    virtual void describe(Registration registration, const QString& identifier,
                          const QString& description);
    // How shortcuts reach the program and what the desktop made of each.
    virtual platform::GlobalShortcutStatus status() const;

    // The program's shortcuts on a desktop monitor (the default one is made on the desktop's
    // own; a test gives one on a bus of its own).
    static std::unique_ptr<VKLGlobalShortcutMonitor>
    onDesktop(std::unique_ptr<platform::GlobalShortcutMonitor> monitor);

private:
    friend class platform::InjectableService<VKLGlobalShortcutMonitor>;
    static std::unique_ptr<VKLGlobalShortcutMonitor> makeDefault();
};
