#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into an ordinary quit on the main thread, so the open
// windows are remembered and each saves its workspace as on Quit. The handler only writes a
// byte into a pipe (all a signal handler may safely do); a socket notifier reads it on the main
// loop. One instance at a time; the earlier handlers come back when it goes. Main thread.
class VKLQuitSignals : public QObject {
    Q_OBJECT
public:
    // `quit` runs once per signal received; by default QCoreApplication::quit().
    explicit VKLQuitSignals(std::function<void()> quit = {}, QObject* parent = nullptr);
    ~VKLQuitSignals() override;

    // False when the pipe or a handler could not be set up (one logged line).
    bool isInstalled() const { return m_installed; }

private:
    void readSignals();

    std::function<void()> m_quit;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_installed = false;
};
