/*
 * Words and shows the warning about folder copies that an earlier run left incomplete. announce
 * passes the list to alertFor, which puts the count in the title and the folders, one per line,
 * under the explanation.
 */
#include "VKLCutShortCopies.h"

#include "Platform/Desktop/AlertPresenter.h"

#include <QCoreApplication>

platform::AlertMessage VKLCutShortCopies::alertFor(const QStringList& folders)
{
    platform::AlertMessage alert;
    alert.style = platform::AlertStyle::Warning;
    // A single folder has its own sentence because only the plural one carries a %1 for the count.
    alert.text =
        folders.size() == 1
            ? QCoreApplication::translate("VKLCutShortCopies", "A folder copy was cut short.")
            : QCoreApplication::translate("VKLCutShortCopies", "%1 folder copies were cut short.")
                  .arg(folders.size());
    alert.informativeText =
        QCoreApplication::translate(
            "VKLCutShortCopies",
            "The program ended while copying into the folders below, so they may lack some "
            "items. Nothing was removed; copy them again to complete them.") +
        QStringLiteral("\n\n") + folders.join(u'\n');
    return alert;
}

void VKLCutShortCopies::announce(const QStringList& folders)
{
    if (!folders.isEmpty())
        platform::AlertPresenter::shared().showMessage(alertFor(folders));
}
