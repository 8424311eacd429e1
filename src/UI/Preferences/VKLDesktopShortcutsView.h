#pragma once

#include <QLabel>

namespace platform {
struct GlobalShortcutStatus;
}

// Under the Hotkeys list: what the desktop made of the system-wide shortcuts where a portal
// binds them (the trigger it reports, a refusal, or that it has not answered), or the one line
// that this desktop offers none. Hidden where the program grabs the keys itself (X11), since
// there a shortcut it shows is the one that works.
class VKLDesktopShortcutsView : public QLabel {
    Q_OBJECT
public:
    explicit VKLDesktopShortcutsView(QWidget* parent = nullptr);

    // The text for a status; empty where nothing needs saying.
    static QString describe(const platform::GlobalShortcutStatus& status);
    // A trigger in the portal's notation ("CTRL+ALT+a") as the desktop's menus write keys.
    static QString readableTrigger(const QString& trigger);

private:
    void refresh();
};
