#include "VKLReservedKeys.h"

#include "Platform/Runtime/KeyEvent.h"

namespace VKLReservedKeys {

const QList<VKLHotkey>& combinations()
{
    // Glyph form: ⌘ Ctrl, ⌥ Alt, ⇧ Shift; ⌦ Delete, ⌫ Backspace, ⎋ Escape, ⇥ Tab, ␣ Space,
    // ↖ Home, ↘ End, ⇞ Page Up, ⇟ Page Down.
    static const QList<VKLHotkey> list = [] {
        QList<VKLHotkey> hotkeys;
        for (const char* text : {
                 "⌥⌘⌦",                          // log out (GNOME, KDE, Xfce)
                 "⌥⌘⌫",                          // ends the X server where enabled
                 "⌥⌘T",                          // terminal
                 "⌥⌘L",                          // lock the screen (KDE, Xfce, older GNOME)
                 "⌥⌘D",                          // show the desktop (Xfce)
                 "⌥⌘F",                          // file manager (Xfce)
                 "⌥⌘A",                          // window demanding attention (KDE)
                 "⌥⌘K",                          // keyboard layout (KDE)
                 "⌥⌘R",                          // clipboard actions (KDE)
                 "⌥⌘X",                          // clipboard actions on or off (KDE)
                 "⌥⌘⎋",                          // kill a window (KDE, Xfce)
                 "⌥⌘⇥",                          // switch system controls (GNOME)
                 "⇧⌥⌘⇥",                         // the same backwards
                 "⌥⌘←",  "⌥⌘→",  "⌥⌘↑",  "⌥⌘↓",  // switch workspace
                 "⇧⌥⌘←", "⇧⌥⌘→", "⇧⌥⌘↑", "⇧⌥⌘↓", // move the window to another workspace
                 "⌥⌘↖",  "⌥⌘↘",                  // move the window to another workspace (Xfce)
                 "⇧⌥⌘⌦", "⇧⌥⌘⇞", "⇧⌥⌘⇟",         // log out, restart, shut down (KDE)
                 "⌘⎋",                           // system activity (KDE)
                 "⌥⇥",   "⇧⌥⇥",                  // switch windows
                 "⌥`",   "⇧⌥`",                  // switch windows of one program
                 "⌥⎋",   "⇧⌥⎋",                  // cycle windows
                 "⌥␣",                           // window menu
             })
            hotkeys.append(VKLHotkey(QString::fromUtf8(text)));
        return hotkeys;
    }();
    return list;
}

bool isReserved(const VKLHotkey& hotkey)
{
    // Super with anything belongs to the desktop (overview, tiling, launchers, ...).
    if (hotkey.modifier & platform::ModifierFlag::Control)
        return true;
    return combinations().contains(hotkey);
}

} // namespace VKLReservedKeys
