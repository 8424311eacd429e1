#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs a refresh once for any number of requests made before it runs, on a later turn of the
// main thread's event loop: at once after a quiet spell, and during a burst of requests no more
// often than every 50 ms, nor more often than keeps it to a twentieth of the main thread (after
// a refresh that took t, the next starts no sooner than 20 t after it began). Copies of many
// small files finish an item on nearly every turn, and the main thread that starts each next
// item must not spend its time rebuilding and redrawing lists nobody can read that fast.
class VKLCoalescedRefresh : public QObject {
public:
    explicit VKLCoalescedRefresh(std::function<void()> refresh, QObject* parent = nullptr);

    // Asks for a refresh; one already waiting covers it.
    void request();
    // Refreshes at once; a waiting request is covered by it.
    void runNow();
    bool isPending() const { return m_timer.isActive(); }

private:
    std::function<void()> m_refresh;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_earliestNext = 0; // nanoseconds on m_clock
};
