#include "TerminalCommand.h"

#include "DesktopEntryIndex.h"
#include "Platform/Runtime/XdgDirectories.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// How a known terminal is told its folder and the command to run.
struct TerminalStyle {
    const char* name;
    const char* subcommand;    // put before everything else ("start")
    const char* folderOption;  // "" when the terminal only follows its working directory
    bool folderOptionJoined;   // "--opt=DIR" rather than "--opt" "DIR"
    const char* executeOption; // "" when the command simply follows the options
};

// x-terminal-emulator must understand "-e program args…" (Debian policy); the others as their
// manuals describe. The order is the order of preference when the settings name none; an
// unknown terminal is treated like xterm.
constexpr TerminalStyle styles[] = {
    {"x-terminal-emulator", "", "", false, "-e"},
    {"gnome-terminal", "", "--working-directory", true, "--"},
    {"konsole", "", "--workdir", false, "-e"},
    {"xfce4-terminal", "", "--working-directory", true, "-x"},
    {"mate-terminal", "", "--working-directory", true, "-x"},
    {"terminator", "", "--working-directory", true, "-x"},
    {"tilix", "", "--working-directory", true, "-e"},
    {"alacritty", "", "--working-directory", false, "-e"},
    {"kitty", "", "--directory", false, ""},
    {"foot", "", "--working-directory", true, ""},
    {"wezterm", "start", "--cwd", false, "--"},
    {"xterm", "", "", false, "-e"},
    {"uxterm", "", "", false, "-e"},
    {"urxvt", "", "", false, "-e"},
    {"st", "", "", false, "-e"},
};
constexpr const TerminalStyle& xtermStyle = styles[11];

const TerminalStyle& styleOf(const QString& terminal)
{
    const QString name = QFileInfo(terminal).fileName();
    for (const TerminalStyle& style : styles) {
        if (name == QLatin1String(style.name))
            return style;
    }
    return xtermStyle;
}

LaunchCommand commandFor(const QString& terminal, const QString& folder)
{
    const TerminalStyle& style = styleOf(terminal);
    LaunchCommand command{terminal, {}, folder};
    if (*style.subcommand)
        command.arguments.append(QLatin1String(style.subcommand));
    if (!folder.isEmpty() && *style.folderOption) {
        const QString option = QLatin1String(style.folderOption);
        if (style.folderOptionJoined)
            command.arguments.append(option + QLatin1Char('=') + folder);
        else
            command.arguments << option << folder;
    }
    return command;
}

} // namespace

QStringList preferredTerminalPrograms()
{
    QStringList listFiles;
    for (const QString& folder : xdgConfigFolders()) {
        for (const QString& desktop : xdgCurrentDesktops())
            listFiles.append(folder + u'/' + desktop + QStringLiteral("-xdg-terminals.list"));
    }
    for (const QString& folder : xdgConfigFolders())
        listFiles.append(folder + QStringLiteral("/xdg-terminals.list"));
    const auto applications = DesktopEntryIndex::current();
    QStringList programs;
    for (const QString& listFile : listFiles) {
        QFile file(listFile);
        if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
            continue;
        for (const QByteArray& rawLine : file.readAll().split('\n')) {
            // "id.desktop", optionally with ":action"; "#" comments, "-id" excludes.
            const QString line = QString::fromUtf8(rawLine).trimmed();
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u'-'))
                continue;
            const auto entry = applications->application(line.section(u':', 0, 0));
            const QString program =
                entry ? QStandardPaths::findExecutable(entry->executable()) : QString();
            if (!program.isEmpty() && !programs.contains(program))
                programs.append(program);
        }
    }
    return programs;
}

QString defaultTerminalProgram()
{
    const QString debians = QStandardPaths::findExecutable(QLatin1String(styles[0].name));
    if (!debians.isEmpty())
        return debians;
    const QStringList preferred = preferredTerminalPrograms();
    if (!preferred.isEmpty())
        return preferred.first();
    for (const TerminalStyle& style : styles) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(style.name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

LaunchCommand terminalCommandAt(const QString& terminal, const QString& folder)
{
    return commandFor(terminal, folder);
}

LaunchCommand terminalCommandRunning(const QString& terminal, const QStringList& command,
                                     const QString& folder)
{
    LaunchCommand launch = commandFor(terminal, folder);
    const TerminalStyle& style = styleOf(terminal);
    if (*style.executeOption)
        launch.arguments.append(QLatin1String(style.executeOption));
    launch.arguments.append(command);
    return launch;
}

} // namespace platform
