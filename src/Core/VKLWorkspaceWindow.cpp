/*
 * Gives the window interface's optional methods neutral answers, so an implementation overrides
 * only those it can serve.
 */
#include "VKLWorkspaceWindow.h"

VKLWorkspaceWindow::~VKLWorkspaceWindow() = default;

QString VKLWorkspaceWindow::workspaceName() const
{
    return {};
}

QStringList VKLWorkspaceWindow::shownRootPaths() const
{
    return {};
}

bool VKLWorkspaceWindow::saveWithHotkey(const std::optional<QString>&)
{
    return false;
}
