/*
 * Answers a workspace list's questions and requests by passing them to the window controllers,
 * mostly through static functions. What depends on the host checks the watched pointer first,
 * since it turns null once the host is destroyed.
 */
#include "VKLOpenWorkspaceWindows.h"

#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

VKLOpenWorkspaceWindows::VKLOpenWorkspaceWindows(VKLTarnixWindowController* host)
    : m_host(host)
{}

std::optional<QString> VKLOpenWorkspaceWindows::hostName() const
{
    if (!m_host)
        return std::nullopt;
    return m_host->viewController()->name();
}

bool VKLOpenWorkspaceWindows::isOpen(const QString& name) const
{
    return VKLTarnixWindowController::opened(name) != nullptr;
}

void VKLOpenWorkspaceWindows::open(const QString& name, bool ownWindow)
{
    // Held before opening: the window opened may be the host itself.
    const QPointer<VKLTarnixWindowController> host = m_host;
    const auto controller = VKLTarnixWindowController::openWorkspaceWindow(name);
    controller->showWindow();
    // A separate window takes a request for one, a host that is still alive, and a tab window
    // holding the opened workspace; otherwise the workspace stays where it was opened.
    if (ownWindow && host && controller->host())
        controller->host()->moveTabToNewWindow(*controller);
}

bool VKLOpenWorkspaceWindows::showInHost(const QString& name)
{
    // False means nothing was shown, because the host is gone or has no tab window.
    if (!m_host || !m_host->host())
        return false;
    VKLTarnixWindowController::showWorkspace(name, *m_host->host());
    return true;
}

void VKLOpenWorkspaceWindows::remove(const QStringList& names)
{
    VKLTarnixWindowController::deleteWorkspaces(names);
}

void VKLOpenWorkspaceWindows::renameOpen(const QString& oldName, const QString& newName)
{
    VKLTarnixWindowController::renameOpenWorkspace(oldName, newName);
}
