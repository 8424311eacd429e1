#pragma once

#include "App/VKLActionType.h"
#include "App/VKLHotkey.h"

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
struct KeyEvent;
}

// The keyboard shortcuts of the actions: the built-in defaults, the user's own hotkeys and
// the file "hotkey.json" in the data folder that keeps the user's across launches. Main thread.
class VKLHotkeyManager {
public:
    VKLHotkeyManager();
    static VKLHotkeyManager& shared();

    QString configFile() const { return m_configFile; }

    // Reads the user's hotkeys. A file that does not decode is moved aside as
    // "hotkey.json.damaged" (one logged line), so the next change cannot overwrite it; the
    // defaults apply meanwhile.
    void load();
    // Writes the user's hotkeys (never the defaults) whole, replacing the file atomically.
    void save();

    // Each of these saves and then announces "zu_settings_custom_hotkey_changed".
    void setHotkey(VKLActionType action, const VKLHotkey& hotkey);
    void resetHotkey(VKLActionType action);
    void resetAllHotkeys();

    // The user's hotkey of the action, else its default, else none.
    std::optional<VKLHotkey> hotkey(VKLActionType action) const;
    std::optional<VKLHotkey> defaultHotkey(VKLActionType action) const;
    const std::map<VKLActionType, VKLHotkey>& customHotkeys() const { return m_hotkeys; }

    // The action a key press stands for. A user's hotkey wins over every default, and the
    // default of an action the user gave another hotkey no longer applies.
    std::optional<VKLActionType> action(const platform::KeyEvent& event) const;

private:
    void changed();

    QString m_configFile;
    std::map<VKLActionType, VKLHotkey> m_hotkeys;
    std::vector<std::pair<VKLActionType, VKLHotkey>> m_defaultHotkeys;
};
