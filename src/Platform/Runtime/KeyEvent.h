#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Modifier bits of a key event. The values are those the program's settings and hotkey
// texts were defined with, so stored data and the bit tests agree.
namespace ModifierFlag {
inline constexpr quint64 CapsLock = 0x10000;
inline constexpr quint64 Shift = 0x20000;
inline constexpr quint64 Control = 0x40000;  // the Meta key (⌃)
inline constexpr quint64 Option = 0x80000;   // the Alt key (⌥)
inline constexpr quint64 Command = 0x100000; // the Ctrl key (⌘)
inline constexpr quint64 NumericPad = 0x200000;
inline constexpr quint64 Help = 0x400000;
inline constexpr quint64 Function = 0x800000;
} // namespace ModifierFlag

// A key press as the program's key handling sees it, independent of the toolkit: the
// key's code by its place on a US keyboard, the held modifiers, the typed text and the
// key's own character without any modifier (so shift and "." stays "." on every layout).
struct KeyEvent {
    quint16 keyCode = 0xFFFF;
    quint64 modifierFlags = 0;
    QString characters;
    QString unshiftedKey;
    bool isRepeat = false;
    // When the key was pressed, in milliseconds of a clock that only moves forward.
    quint64 timestampMs = 0;

    // At least these modifiers are held (others may be held as well).
    bool holds(quint64 flags) const { return (modifierFlags & flags) == flags; }
};

} // namespace platform
