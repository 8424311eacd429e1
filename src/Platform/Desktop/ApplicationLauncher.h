#pragma once

#include "DesktopEntry.h"
#include "ProcessRunner.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Starts applications from their desktop entries, handing them files. Each start is a
// detached process through the process runner; an entry that asks for a terminal runs inside
// the given terminal program.
class ApplicationLauncher {
public:
    explicit ApplicationLauncher(QString terminalProgram,
                                 ProcessRunner& runner = ProcessRunner::shared());
    // The terminal asked for only when an entry runs in one: finding the desktop's may take
    // asking its settings program, which opening a file in any other application never needs.
    explicit ApplicationLauncher(std::function<QString()> terminalProgram,
                                 ProcessRunner& runner = ProcessRunner::shared());

    // What to hand over besides the files: URLs that are no local files (fully encoded; only
    // %u/%U take them) and launch arguments, appended to every command line after its
    // expansion (so "env …" or "flatpak run … %U" pass them on).
    struct Extras {
        QStringList urls;
        QStringList arguments;
    };

    // The processes that opening `paths` (absolute paths) with the entry, or with its action
    // `actionId` when one is named, would start. Absent when the command line (or the action)
    // is missing or malformed, or when it needs a terminal and none is known.
    std::optional<std::vector<LaunchCommand>> commands(const DesktopEntry& entry,
                                                       const QStringList& paths,
                                                       const QString& actionId = {},
                                                       const Extras& extras = {}) const;
    // Starts them; true when every process started.
    bool launch(const DesktopEntry& entry, const QStringList& paths, const QString& actionId = {},
                const Extras& extras = {}) const;

private:
    std::function<QString()> m_terminal;
    ProcessRunner& m_runner;
};

} // namespace platform
