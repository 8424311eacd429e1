#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Runs work of the start that no window needs for its first frame once a window has painted:
// started before, it competes with building and painting that frame, and a program it starts
// forks the process while the painting thread writes its pages. Runs once, in the turn after
// the first paint, or after `longestMs` when no window paints (none opened, all minimised).
// Main thread.
class VKLAfterFirstPaint : public QObject {
    Q_OBJECT
public:
    explicit VKLAfterFirstPaint(std::function<void()> work, int longestMs = 5000);
    ~VKLAfterFirstPaint() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fire();

    std::function<void()> m_work;
    QTimer m_longest;
};
