#pragma once

#include <QString>

class VKLTarnixWindowController;

// The application's workspace commands, shared by the workspace menu, the dock menu and the
// status icon. Main thread.
namespace VKLWorkspaceCommands {

// The current workspace window while it is still open; null when there is none or it has
// closed (or is closing), so no command acts on a dead window.
VKLTarnixWindowController* openCurrent();

// Opens (or brings forward) the named workspace's window.
void openWorkspace(const QString& name);
// Deletes the current window's workspace (file and shortcut) and closes its window without
// saving it. Nothing without an open current window with a name.
void deleteCurrentWorkspace();
// A new workspace in a new window, cascaded from the current one.
void newWorkspaceWindow();
// A new workspace as a tab of the current window; nothing without an open current window.
void newWorkspaceTab();

} // namespace VKLWorkspaceCommands
