#pragma once

#include "Platform/Runtime/Injectable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// One process to start: the program (a path, or a name looked up in $PATH), its arguments
// exactly as they reach it (no shell), and the folder it starts in (empty: ours).
struct LaunchCommand {
    QString program;
    QStringList arguments;
    QString workingDirectory;

    bool operator==(const LaunchCommand&) const = default;
};

struct ProcessResult {
    bool started = false;
    bool timedOut = false; // killed after the time allowed ran out
    int exitCode = -1;     // -1 unless it exited normally
    QByteArray standardOutput;
    QByteArray standardError;

    bool succeeded() const { return started && !timedOut && exitCode == 0; }
};

// Starts other programs. Everything that leaves the program as a process goes through the
// shared runner (shared(): one on QProcess unless setShared() put another in its place), so
// tests put a recording one there and check the argument lists.
class ProcessRunner : public InjectableService<ProcessRunner> {
public:
    virtual ~ProcessRunner();

    // Starts the process and lets it run on its own; true when it started.
    virtual bool startDetached(const LaunchCommand& command) = 0;
    // Runs a short helper to its end, with standard input closed, and collects its output; a
    // helper still running after `timeoutMilliseconds` is killed. Blocks the calling thread.
    virtual ProcessResult run(const LaunchCommand& command, int timeoutMilliseconds) = 0;

private:
    friend class InjectableService<ProcessRunner>;
    static std::unique_ptr<ProcessRunner> makeDefault();
};

} // namespace platform
