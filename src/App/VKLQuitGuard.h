#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Ends the program without losing running work. A quit the user asks for while long work they
// started runs (file operations, archives being written, ejects) puts one question first
// ("Stop N operations and quit?", naming each, Return cancels); the session's signals stop
// them without a question. Either way every item is stopped as its row's stop button stops it
// (what it made is removed), and the program quits once all of it has ended, or after a limit,
// beyond which the exit itself waits for the work in hand. A question whose work has all ended
// meanwhile goes away and the quit goes on. A last window closed while operations run lets
// them finish first. Main thread.
class VKLQuitGuard : public QObject {
    Q_OBJECT
public:
    // `quit` ends the event loop (QCoreApplication::quit() in the program); it runs at most once
    // per request, on a later turn of the loop.
    explicit VKLQuitGuard(std::function<void()> quit, QObject* parent = nullptr);
    ~VKLQuitGuard() override;

    // The user's Quit (menu, key, status icon).
    void requestQuit();
    // The session ends (SIGTERM, SIGHUP, SIGINT): stop everything, no question.
    void quitNow();
    // The last window closed: quits as soon as no operation runs and `stillWanted` agrees (no
    // window was opened again meanwhile).
    void quitWhenIdle(std::function<bool()> stillWanted);

    bool isAsking() const { return m_asking; }
    bool isStopping() const { return m_stopping; }
    // How long stopped operations get to clean up before the loop ends anyway.
    static constexpr int stopLimitMs = 4000;

private:
    static QStringList runningWork();
    static int runningOperations();
    void ask(const QStringList& running);
    void workEnded();
    void stopAndQuit();
    void taskEnded();
    void quitLater();

    std::function<void()> m_quit;
    std::function<bool()> m_idleWanted;
    std::function<void()> m_withdrawQuestion;
    QTimer m_limit;
    bool m_asking = false;
    bool m_stopping = false;
    bool m_quitQueued = false;
};
