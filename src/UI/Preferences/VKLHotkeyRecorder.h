#pragma once

#include "App/VKLHotkey.h"

#include <QLineEdit>
#include <optional>

// Records one shortcut: a single key with its modifiers, taken from the neutral key event.
// Any key the desktop leaves free is taken (Delete, Backspace, the F-keys, Alt with an arrow);
// a key that types a character needs Ctrl or Alt, and so does any key but an F-key of a
// desktop-wide shortcut. A refused key leaves the recorder open and says why in it, so the key
// pressed next (a Return meant to confirm) is judged alone. The clear button at the end takes
// the shortcut away; Escape gives up. (Qt's own sequence editor takes up to four chords and ends
// on a timer.)
class VKLHotkeyRecorder : public QLineEdit {
    Q_OBJECT
public:
    explicit VKLHotkeyRecorder(QWidget* parent = nullptr);

    void setHotkey(const std::optional<VKLHotkey>& hotkey);
    void setDesktopWide(bool desktopWide) { m_desktopWide = desktopWide; }

Q_SIGNALS:
    // A new shortcut, or none when cleared.
    void recorded(const std::optional<VKLHotkey>& hotkey);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refuse(const QString& reason);

    bool m_desktopWide = false;
};
