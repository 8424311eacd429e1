/*
 * Forwards the core's requests for windows to the window controllers' static functions and the
 * request for a new workspace to the data center, and holds no state in between.
 */
#include "VKLTarnixWorkspaceOpener.h"

#include "Core/VKLDataCenter.h"
#include "Platform/Runtime/Logging.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

VKLWorkspaceWindow* VKLTarnixWorkspaceOpener::openWorkspaceWindow(const QString& name,
                                                                  bool windowed, bool cascade)
{
    // The caller gets a plain pointer and with it no ownership of the window.
    return VKLTarnixWindowController::openWorkspaceWindow(name, windowed, cascade).get();
}

QString VKLTarnixWorkspaceOpener::createSpace()
{
    QString error;
    const auto name = VKLDataCenter::shared().createSpace(&error);
    if (!name)
        qCWarning(lcWorkspaces).noquote() << "Cannot create a workspace:" << error;
    // The error text stays in the log; a failure reaches the caller only as a null string.
    return name.value_or(QString());
}

VKLWorkspaceWindow* VKLTarnixWorkspaceOpener::openedWorkspaceWindow(const QString& name) const
{
    return VKLTarnixWindowController::opened(name);
}

VKLWorkspaceWindow* VKLTarnixWorkspaceOpener::currentWorkspaceWindow() const
{
    return VKLTarnixWindowController::current();
}
