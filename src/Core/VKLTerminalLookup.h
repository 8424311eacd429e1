#pragma once

#include "Platform/Runtime/WorkerPool.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Where the desktop's terminal is (VKLConf::systemTerminalPath) may take asking the desktop's
// settings through a program of theirs, for up to seconds: it is looked up on a worker of its
// own, only once a terminal is first asked for, and an Open in Terminal asked for before the
// answer waits for it, never the main thread. Main thread.
class VKLTerminalLookup : public QObject {
    Q_OBJECT
public:
    static VKLTerminalLookup& shared();

    VKLTerminalLookup();
    ~VKLTerminalLookup() override;

    // Whether the terminal a launch would use is known without the look-up: the one the setting
    // names, or the desktop's once looked up.
    static bool known();

    // Starts the look-up unless the terminal is known or the look-up is under way.
    void start();
    // A terminal in the folders of the paths (openTerminal): at once when the setting's terminal
    // is known, else once the look-up answers. One open waits at most: asked for again meanwhile,
    // the newest paths take its place, so clicks made while it waits open one terminal.
    void openTerminalWhenKnown(const QStringList& paths);
    // Runs `then` at once when the terminal is known, else once the look-up answers: an
    // application that runs in a terminal waits so, each launch asked for in its turn.
    void whenKnown(std::function<void()> then);
    // Whether the look-up is under way.
    bool asking() const { return m_asking; }

Q_SIGNALS:
    // The look-up answered: the desktop's terminal (and so its image) is known from now on.
    void terminalKnown();

private:
    void answered();

    std::optional<QStringList> m_waiting;
    std::vector<std::function<void()>> m_waitingLaunches;
    bool m_asking = false;
    // Last, so it is joined before the rest goes.
    platform::WorkerPool m_pool;
};
