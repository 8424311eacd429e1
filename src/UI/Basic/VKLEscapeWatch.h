#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Escape for something that takes no keyboard of its own (a pop-up shown without activation,
// one still waiting for its rows): while armed, Escape typed anywhere in the owner's window
// runs `close` and goes no further, neither to a shortcut nor to the focused view, as Escape
// closes a menu before it deselects anything. Main thread only.
class VKLEscapeWatch : public QObject {
public:
    VKLEscapeWatch(QWidget& owner, std::function<void()> close);
    ~VKLEscapeWatch() override;

    void arm();
    void disarm();
    bool armed() const { return m_armed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_owner;
    std::function<void()> m_close;
    bool m_armed = false;
};
