#pragma once

#include <QString>
#include <QtGlobal>

// Brings any hotkey text to glyph form: the plus form of the built-in table ("shift+cmd+.")
// and the glyph form of files and shortcut descriptions ("⇧⌘.") alike.
QString normalizeHotkeyText(const QString& text);

// A key (one upper-case character, a function key's name "F1" to "F20", or empty) with the
// modifier bits held with it.
class VKLHotkey {
public:
    VKLHotkey() = default;
    // Never fails: unknown names and long key names drop out, which may leave no key.
    explicit VKLHotkey(const QString& text);

    QString key;
    quint64 modifier = 0;

    // The glyph text files store: ⇧ ⌥ ⌃ ⌘ in this order, then the key.
    QString displayString() const;
    // Whether the key may be grabbed for the whole desktop: held with Ctrl, Alt or Super, or a
    // function key. Any other (Return, a letter, alone or with Shift) would be taken from every
    // program's typing.
    bool suitsWholeDesktop() const;

    bool operator==(const VKLHotkey& other) const = default;
};
