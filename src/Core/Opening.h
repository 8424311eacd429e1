#pragma once

#include "VKLSpaceParams.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
struct DesktopEntry;
}

// Handing paths to workspace windows, applications, the terminal, the printer and the system's
// file browser. Main thread: alerts go through platform::AlertPresenter, processes through
// platform::ProcessRunner (argument lists, never a shell), URLs and the file browser through
// platform::SystemDesktop.

// Puts paths handed over by other programs into workspace windows: all into the workspace of
// "settings_open_to_workspace" at once when it names one, else into new workspaces of the
// default layout, as many requests per workspace as the layout has panes, each new window made
// 0.1 s later on the main thread.
void openPaths(const QStringList& paths, bool showFolderAsRoot);
// Opens the new workspace's window, narrows its layout to the number of requests and gives
// them to its panes.
void showSpaceWindow(const QString& name, const QList<VKLSpaceParams>& requests);
// Shows the items selected in their folders: in our own windows when we are the desktop's
// folder viewer, else in the system's file browser (their folders opened when it fails).
void revealItems(const QStringList& paths);
// Each file with the application the user's file associations give its type; files that go to
// the same application reach it together. A file without one goes to the desktop.
void openItems(const QStringList& paths);
// The files with a chosen application; false (after an alert) when it cannot be started. One
// that runs in a terminal may wait for the terminal to be known (whenTerminalReady).
bool openWithApplication(const QStringList& paths, const platform::DesktopEntry& application);
// The files with the program of "settings_editor_app"; nothing when it names none.
void openInEditor(const QStringList& paths);
// Sends the files (folders and "tag:" paths left out) to the default printer.
void printItems(const QStringList& paths);
// A terminal in the folder of each path (the path itself when it is a folder), with the
// program of "settings_terminal_app", or the desktop's terminal when that is empty.
void openTerminal(const QStringList& paths);
// Runs a desktop action of an application with the paths. The name is "<application>/
// <action>", each part the desktop-file ID (with or without ".desktop") or the displayed name.
// False for no paths or an unknown action.
bool performService(const QString& name, const QStringList& paths);
