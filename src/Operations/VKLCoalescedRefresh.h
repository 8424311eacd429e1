#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs a refresh once for any number of requests made before it runs, on a later turn of the
// main thread's event loop. A refresh that walks long lists also keeps to a small share of the
// main thread: after a refresh that took t, the next one starts no sooner than 20 t after the
// last began. Copies of many small files finish an item on nearly every turn, and the main
// thread that starts each next item must not spend its time redrawing the lists.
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
