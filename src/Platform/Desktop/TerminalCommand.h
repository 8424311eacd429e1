#pragma once

#include "ProcessRunner.h"

#include <QString>
#include <QStringList>

namespace platform {

// The terminal to use when the settings name none: the desktop's own choice
// (desktopTerminalPrograms), else its preferred terminal (the "xdg-terminals.list" files of the
// XDG configuration folders, desktop-specific first, naming desktop entries), else the first
// known terminal found in $PATH; empty when there is none. The result is the program's full
// path. GNOME's settings program is started only in a GNOME session, and only when $TERMINAL and
// Debian's alternative name no installed terminal.
QString defaultTerminalProgram();

// The installed terminals the user's desktop names, best first: $TERMINAL, Debian's
// "x-terminal-emulator", GNOME's org.gnome.desktop.default-applications.terminal (through
// gsettings, where present, in a GNOME session), KDE's TerminalApplication in kdeglobals
// [General]. Full paths.
QStringList desktopTerminalPrograms();

// What defaultTerminalProgram looks for, in order, as the user would name it: for the alert
// that says none was found.
QStringList terminalsLookedFor();

// The programs of the terminals the desktop prefers, best first, as full paths of installed
// programs.
QStringList preferredTerminalPrograms();

// The program of the terminal the user set: a path as it is; a program name as found in $PATH; a
// desktop entry's file as the program its Exec line runs. A name not found stays as given, so
// what is missing can be named.
QString chosenTerminalProgram(const QString& chosen);

// Starts `terminal` (a path or a program name) with a shell in `folder`. Terminals that ignore
// the folder they are started in get their own option for it as well.
LaunchCommand terminalCommandAt(const QString& terminal, const QString& folder);

// Starts `terminal` running `command` (program first, arguments as they are), in `folder`
// when one is given: how an application whose desktop entry asks for a terminal is run.
LaunchCommand terminalCommandRunning(const QString& terminal, const QStringList& command,
                                     const QString& folder = {});

} // namespace platform
