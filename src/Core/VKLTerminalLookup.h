#pragma once

#include "Platform/Runtime/WorkerPool.h"

#include <QObject>
#include <QStringList>
#include <optional>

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

    // Starts the look-up unless the terminal is known or the look-up is under way.
    void start();
    // A terminal in the folders of the paths (openTerminal): at once when the setting's terminal
    // is known, else once the look-up answers. One open waits at most: asked for again meanwhile,
    // the newest paths take its place, so clicks made while it waits open one terminal.
    void openTerminalWhenKnown(const QStringList& paths);
    // Whether the look-up is under way.
    bool asking() const { return m_asking; }

Q_SIGNALS:
    // The look-up answered: the desktop's terminal (and so its image) is known from now on.
    void terminalKnown();

private:
    void answered();

    std::optional<QStringList> m_waiting;
    bool m_asking = false;
    // Last, so it is joined before the rest goes.
    platform::WorkerPool m_pool;
};
