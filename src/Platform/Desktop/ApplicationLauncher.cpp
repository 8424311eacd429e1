/*
 * Turns a desktop entry and the files to open into process descriptions and starts them.
 * commands() picks the command line, parses and expands it and wraps it for a terminal if the
 * entry wants one, without starting anything; launch() hands the result to the runner. The runner
 * is held by reference and must outlive the launcher.
 */
#include "ApplicationLauncher.h"

#include "ExecCommand.h"
#include "TerminalCommand.h"

namespace platform {

ApplicationLauncher::ApplicationLauncher(QString terminalProgram, ProcessRunner& runner)
    : ApplicationLauncher([terminalProgram] { return terminalProgram; }, runner)
{}

ApplicationLauncher::ApplicationLauncher(std::function<QString()> terminalProgram,
                                         ProcessRunner& runner)
    : m_terminal(std::move(terminalProgram))
    , m_runner(runner)
{}

std::optional<std::vector<LaunchCommand>> ApplicationLauncher::commands(const DesktopEntry& entry,
                                                                        const QStringList& paths,
                                                                        const QString& actionId,
                                                                        const Extras& extras) const
{
    QString exec = entry.exec;
    if (!actionId.isEmpty()) {
        const auto action = entry.action(actionId);
        if (!action)
            return std::nullopt;
        // The action replaces the command line alone: terminal flag, name, icon and working folder
        // still come from the entry.
        exec = action->exec;
    }
    const auto command = ExecCommand::parse(exec);
    // The terminal is asked for after the command line has parsed, so a malformed entry does not
    // cost the search for one.
    const QString terminal = entry.terminal && command ? m_terminal() : QString();
    if (!command || (entry.terminal && terminal.isEmpty()))
        return std::nullopt;

    const ExecContext context{entry.name, entry.icon, entry.filePath};
    std::vector<LaunchCommand> result;
    for (QStringList arguments : command->expand(paths, context, extras.urls)) {
        arguments.append(extras.arguments);
        if (entry.terminal) {
            result.push_back(terminalCommandRunning(terminal, arguments, entry.workingDirectory));
        } else {
            // The first word is the program: {"env", "A=1", "viewer"} starts env with two
            // arguments. first() needs a list that is not empty.
            result.push_back({arguments.first(), arguments.mid(1), entry.workingDirectory});
        }
    }
    return result;
}

bool ApplicationLauncher::launch(const DesktopEntry& entry, const QStringList& paths,
                                 const QString& actionId, const Extras& extras) const
{
    const auto list = commands(entry, paths, actionId, extras);
    if (!list)
        return false;
    bool allStarted = true;
    // startDetached() stands left of && so that it runs even after an earlier command failed;
    // swapped, one failure would keep the rest from starting.
    for (const LaunchCommand& command : *list)
        allStarted = m_runner.startDetached(command) && allStarted;
    return allStarted;
}

} // namespace platform
