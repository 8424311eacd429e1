/*
 * Asks the drag source for a file name, has it save under a free name in the folder, and shows one
 * critical alert on failure.
 */
#include "DirectSaveDrop.h"

#include "Core/FreeNames.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/DirectSave.h"

bool saveDroppedDirectly(const QMimeData& data, const QString& folder)
{
    const auto name = platform::DirectSave::proposedName();
    // Chosen beforehand for the case without a name; the save gets a pointer to the same text for
    // its own reason.
    QString error = platform::DirectSave::available()
                        ? QStringLiteral("The dragged item named no file to save.")
                        : QStringLiteral("Items the program they come from saves itself can be "
                                         "dropped only in an X11 session.");
    if (name && platform::DirectSave::save(data, uniqueName(folder + u'/' + *name), &error))
        return true;
    platform::AlertPresenter::shared().showMessage(
        {platform::AlertStyle::Critical, error, QString()});
    return false;
}
