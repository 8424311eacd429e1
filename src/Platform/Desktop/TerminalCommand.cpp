#include "TerminalCommand.h"

#include "DesktopEntryIndex.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/XdgDirectories.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <limits>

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

// A program the desktop names, possibly with arguments ("kitty -1"): its full path when it is
// installed. The text is split as a command line is, never run through a shell.
QString installedProgram(const QString& command)
{
    const QStringList words = QProcess::splitCommand(command.trimmed());
    return words.isEmpty() ? QString() : QStandardPaths::findExecutable(words.first());
}

// GNOME's own desktops (Ubuntu's and Budgie's sessions name GNOME too, Unity uses its
// settings). Elsewhere GNOME's key holds only its schema's default, no choice of the user's
// desktop, and asking for it would start a program for nothing.
bool inGnomeSession()
{
    const QStringList desktops = xdgCurrentDesktops();
    return desktops.contains(QLatin1String("gnome")) || desktops.contains(QLatin1String("unity"));
}

// GNOME's choice, in a GNOME session where its settings tool and schema are present. Off the main
// thread (the look-up, whose answer is kept for the run) the tool is given seconds: on a busy
// machine it can take longer than a moment to start, and a shorter wait would settle on a
// fallback terminal for good, while only the Open in Terminal that asked waits for it. The main
// thread, which holds the window meanwhile, waits no longer than a moment.
QString gnomeTerminal()
{
    const int limit = platform::isMainThread() ? 2000 : 10000;
    if (!inGnomeSession() || QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
        return {};
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"),
                    {QStringLiteral("get"),
                     QStringLiteral("org.gnome.desktop.default-applications.terminal"),
                     QStringLiteral("exec")});
    if (!gsettings.waitForFinished(limit) || gsettings.exitStatus() != QProcess::NormalExit ||
        gsettings.exitCode() != 0) {
        gsettings.kill();
        gsettings.waitForFinished(500);
        return {};
    }
    // A GVariant string: 'gnome-terminal'.
    QString value = QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
    if (value.size() >= 2 && (value.front() == u'\'' || value.front() == u'"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

// KDE's choice: TerminalApplication in [General] of the first kdeglobals that sets it.
QString kdeTerminal()
{
    for (const QString& folder : xdgConfigFolders()) {
        QFile file(folder + QStringLiteral("/kdeglobals"));
        if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
            continue;
        bool general = false;
        for (const QByteArray& rawLine : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(rawLine).trimmed();
            if (line.startsWith(u'[')) {
                general = line == QLatin1String("[General]");
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            if (general && equals > 0 &&
                line.left(equals).trimmed() == QLatin1String("TerminalApplication"))
                return line.mid(equals + 1).trimmed();
        }
    }
    return {};
}

// The installed terminals the desktop names, best first, until `wanted` are found: a source is
// asked only while those before it fall short, since GNOME's answer takes starting a program.
QStringList desktopTerminalProgramsUpTo(qsizetype wanted)
{
    using Source = QString (*)();
    const Source sources[] = {
        [] { return qEnvironmentVariable("TERMINAL"); },
        [] { return QString(QLatin1String(styles[0].name)); },
        gnomeTerminal,
        kdeTerminal,
    };
    QStringList programs;
    for (const Source source : sources) {
        if (programs.size() >= wanted)
            break;
        const QString command = source();
        const QString program = command.isEmpty() ? QString() : installedProgram(command);
        if (!program.isEmpty() && !programs.contains(program))
            programs.append(program);
    }
    return programs;
}

} // namespace

QStringList desktopTerminalPrograms()
{
    return desktopTerminalProgramsUpTo(std::numeric_limits<qsizetype>::max());
}

QStringList terminalsLookedFor()
{
    QStringList names{QStringLiteral("$TERMINAL"), QLatin1String(styles[0].name),
                      QStringLiteral("GNOME's default terminal"),
                      QStringLiteral("KDE's TerminalApplication"),
                      QStringLiteral("xdg-terminals.list")};
    for (const TerminalStyle& style : styles) {
        if (!names.contains(QLatin1String(style.name)))
            names.append(QLatin1String(style.name));
    }
    return names;
}

QStringList preferredTerminalPrograms()
{
    QStringList listFiles;
    for (const QString& folder : xdgConfigFolders()) {
        for (const QString& desktop : xdgCurrentDesktops())
            listFiles.append(folder + u'/' + desktop + QStringLiteral("-xdg-terminals.list"));
    }
    for (const QString& folder : xdgConfigFolders())
        listFiles.append(folder + QStringLiteral("/xdg-terminals.list"));
    // The installed applications are read only where a list names some: most desktops have no
    // list, and reading every desktop entry would be the start's largest work after its first
    // paint.
    std::shared_ptr<const DesktopEntryIndex> applications;
    QStringList programs;
    for (const QString& listFile : listFiles) {
        QFile file(listFile);
        if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
            continue;
        if (!applications)
            applications = DesktopEntryIndex::current();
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
    const QStringList desktops = desktopTerminalProgramsUpTo(1);
    if (!desktops.isEmpty())
        return desktops.first();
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

QString chosenTerminalProgram(const QString& chosen)
{
    QString program = chosen.trimmed();
    if (program.endsWith(QLatin1String(".desktop"))) {
        const std::optional<DesktopEntry> entry = DesktopEntry::load(program);
        if (!entry || entry->executable().isEmpty())
            return program;
        program = entry->executable();
    }
    if (program.isEmpty() || program.contains(QLatin1Char('/')))
        return program;
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? program : found;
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
