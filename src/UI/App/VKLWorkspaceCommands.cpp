/*
 * Carries out workspace commands by handing a workspace's name to the window controller, creating
 * the workspace first where a new one is wanted. Commands on the current window get it from
 * openCurrent() and do nothing on null; a failed creation is logged and opens no window or tab.
 */
#include "VKLWorkspaceCommands.h"

#include "Core/VKLDataCenter.h"
#include "Platform/Runtime/Logging.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

namespace VKLWorkspaceCommands {

VKLTarnixWindowController* openCurrent()
{
    VKLTarnixWindowController* current = VKLTarnixWindowController::current();
    // A controller without a host is refused too, so callers may use host() without a test of
    // their own.
    if (!current || current->isCleanedUp() || !current->host())
        return nullptr;
    // Listed under its name still: a window that left the list has closed.
    return VKLTarnixWindowController::opened(current->name()) == current ? current : nullptr;
}

void openWorkspace(const QString& name)
{
    VKLTarnixWindowController::openWorkspaceWindow(name)->showWindow();
}

void deleteCurrentWorkspace()
{
    VKLTarnixWindowController* current = openCurrent();
    if (!current || current->name().isEmpty())
        return;
    VKLTarnixWindowController::deleteWorkspace(current->name());
}

void newWorkspaceWindow()
{
    QString error;
    const auto name = VKLDataCenter::shared().createSpace(&error);
    if (!name) {
        qCWarning(lcWorkspaces).noquote() << "Cannot create a workspace:" << error;
        return;
    }
    VKLTarnixWindowController::openWorkspaceWindow(*name, true, true)->showWindow();
}

void newWorkspaceTab()
{
    // Checked before createSpace(), so that no workspace is created when there is no window to
    // take its tab.
    VKLTarnixWindowController* current = openCurrent();
    if (!current)
        return;
    QString error;
    const auto name = VKLDataCenter::shared().createSpace(&error);
    if (!name) {
        qCWarning(lcWorkspaces).noquote() << "Cannot create a workspace:" << error;
        return;
    }
    VKLTarnixWindowController::showWorkspace(*name, *current->host());
}

} // namespace VKLWorkspaceCommands
