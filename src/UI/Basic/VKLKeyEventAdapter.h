#pragma once

#include "Platform/Runtime/KeyEvent.h"

#include <QString>
#include <Qt>

class QKeyEvent;

// Turns Qt's key events into the program's neutral key events: Ctrl is ⌘, Alt ⌥, Meta ⌃.
// The key's code and its unshifted character come from the key's place on the keyboard
// (on X11 its first keysym), so "shift+cmd+." means the same key on every layout, although
// shift and "." types ">" on some and ":" on others.
class VKLKeyEventAdapter {
public:
    static platform::KeyEvent keyEvent(const QKeyEvent& event);

    // The character an X keysym stands for (Latin-1 and Unicode keysyms); empty for others.
    static QString textOfKeysym(quint32 keysym);
    // Without the key's first keysym: the character of a Qt key with shift taken off as a US
    // keyboard has it ("!" is "1", ">" is "."); empty for keys that type none.
    static QString unshiftedText(int qtKey);

private:
    static quint64 modifierFlags(Qt::KeyboardModifiers modifiers);
    static quint16 keyCodeOfNamedKey(int qtKey, bool keypad);
    static QString unshiftedKey(const QKeyEvent& event);
};
