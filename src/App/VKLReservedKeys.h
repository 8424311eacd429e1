#pragma once

#include "App/VKLHotkey.h"

#include <QList>

// The key combinations that GNOME, KDE Plasma and Xfce keep for themselves out of the box
// (log out, lock, terminal, workspace switching, window switching, ...). A window never sees
// them, so no default hotkey or built-in key of the program may use one.
namespace VKLReservedKeys {

// Whether the desktops take this hotkey (⌘ Ctrl, ⌥ Alt, ⌃ Super, ⇧ Shift) before a window.
bool isReserved(const VKLHotkey& hotkey);

// The combinations named one by one (those with Super are all reserved and not listed).
const QList<VKLHotkey>& combinations();

} // namespace VKLReservedKeys
