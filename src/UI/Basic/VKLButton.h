#pragma once

#include <QPushButton>

class QEnterEvent;

// A button with hover notices: mouseEntered()/mouseExited() from the pointer, and sent to
// itself without an event when shown, hidden, re-parented, resized or moved (HoverNotice.h).
// Its tool tip covers the whole button, as every Qt tool tip does.
class VKLButton : public QPushButton {
    Q_OBJECT
public:
    explicit VKLButton(QWidget* parent = nullptr);

protected:
    // Empty here. `event` is null when the button sends the notice itself.
    virtual void mouseEntered(QEnterEvent* event) {}
    virtual void mouseExited(QEvent* event) {}

    bool event(QEvent* event) override;
};
