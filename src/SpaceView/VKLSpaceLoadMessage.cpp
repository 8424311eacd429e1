#include "VKLSpaceLoadMessage.h"

#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"

#include <QCoreApplication>
#include <cerrno>
#include <unistd.h>

namespace VKLSpaceLoadMessage {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLSpaceSquareView", text);
}

// Why the folder cannot be listed, in the system's words: the listing was refused before it
// was tried, so the reason is asked of the system now.
QString deniedReason(const QString& folder)
{
    const QByteArray native = platform::encodeFileName(folder);
    const int error = ::access(native.constData(), R_OK | X_OK) == 0 ? EACCES : errno;
    return platform::FileError::fromErrno(
               error, folder, platform::quotedAction("Could not list the folder “%1”", folder))
        .description();
}

} // namespace

QString text(VKLSpaceStatus status, const VKLFileEntryPtr& root)
{
    switch (status) {
    case VKLSpaceStatus::notfound:
        return tr("Directory not found.");
    case VKLSpaceStatus::denied: {
        if (root && root->prepareError())
            return root->prepareError()->description();
        return root ? deniedReason(root->listingFolder())
                    : tr("Access has not granted, select the directory to open.");
    }
    default:
        return tr("Please choose your working directory.");
    }
}

} // namespace VKLSpaceLoadMessage
