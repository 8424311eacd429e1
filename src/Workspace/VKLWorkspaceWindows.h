#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The open workspace windows as the workspace list sees them from its host: a window, whose
// list can also show workspaces as that window's tabs, or none (the status item's list). The
// list reaches the windows through this alone, so it never names the window that shows it.
// Main thread.
class VKLWorkspaceWindows {
public:
    virtual ~VKLWorkspaceWindows() = default;

    // The host window's workspace; none without a host window or once it has closed.
    virtual std::optional<QString> hostName() const = 0;
    // Whether a window (or tab) shows the workspace, saved or not.
    virtual bool isOpen(const QString& name) const = 0;
    // Shows the workspace's window, opened when needed. With `ownWindow` and a host window, a
    // workspace that is a tab moves into a window of its own.
    virtual void open(const QString& name, bool ownWindow) = 0;
    // Shows the workspace as a tab of the host window; false, doing nothing, without one.
    virtual bool showInHost(const QString& name) = 0;
    // Deletes the workspaces: files, shortcuts, windows (closed unsaved).
    virtual void remove(const QStringList& names) = 0;
    // A workspace renamed on disk: its open window takes the new name.
    virtual void renameOpen(const QString& oldName, const QString& newName) = 0;
};
