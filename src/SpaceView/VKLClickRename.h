#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// The rename a click on the already selected name asks for. It opens only after a wait long
// enough that neither the second click of a double click nor a key typed right after the click
// (Space for the preview, an arrow, a letter of type-to-select) lands in the editor; whatever
// the user does meanwhile cancels it, and the key then does its own job. Main thread only.
class VKLClickRename : public QObject {
    Q_OBJECT
public:
    explicit VKLClickRename(QObject* parent = nullptr);

    // The wait: twice the desktop's double-click interval, never less than 0.8 s.
    static int delayMs();

    // Waits, then runs `open` unless cancelled first; a rename already waiting is replaced.
    void start(std::function<void()> open);
    void cancel();
    bool pending() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_open;
};
