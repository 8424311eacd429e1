/*
 * Compares the trimmed input with the old name, then tests it for emptiness and for a clash, and
 * returns at the first match.
 */
#include "VKLWorkspaceRenameCheck.h"

#include <QCoreApplication>

VKLWorkspaceRenameCheck
VKLWorkspaceRenameCheck::check(const QString& oldName, const QString& typed,
                               const std::function<bool(const QString&)>& exists)
{
    VKLWorkspaceRenameCheck result;
    result.newName = typed.trimmed();
    // Must come before the existence test, because the workspace's own name would be found there
    // and refused. " Work " typed over "Work" ends here.
    if (result.newName == oldName)
        return result;
    if (result.newName.isEmpty()) {
        result.outcome = Outcome::refused;
        result.message = QCoreApplication::translate("VKLTarnixsPopViewController",
                                                     "Workspace name can’t be empty!");
        return result;
    }
    // Without a callback the clash test is skipped and the name is accepted.
    if (exists && exists(result.newName)) {
        result.outcome = Outcome::refused;
        result.message = QCoreApplication::translate("VKLTarnixsPopViewController",
                                                     "Workspace name already exists!");
        return result;
    }
    result.outcome = Outcome::rename;
    return result;
}
