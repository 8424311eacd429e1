/*
 * Turns a pane's load status into the sentence shown in place of its rows. A refusal with a root
 * goes on to the folder's own reason, worded by FileError from what the entry already holds.
 */
#include "VKLSpaceLoadMessage.h"

#include "Platform/Files/FileError.h"

#include <QCoreApplication>
#include <cerrno>

namespace VKLSpaceLoadMessage {

namespace {

// The lookup context is VKLSpaceSquareView, so translations filed under another context are not
// found and the English text shows.
QString tr(const char* text)
{
    return QCoreApplication::translate("VKLSpaceSquareView", text);
}

} // namespace

QString text(VKLSpaceStatus status, const VKLFileEntryPtr& root)
{
    switch (status) {
    case VKLSpaceStatus::notfound:
        return tr("Directory not found.");
    case VKLSpaceStatus::denied: {
        return root ? refusedReason(*root)
                    : tr("Access has not granted, select the directory to open.");
    }
    default:
        return tr("Please choose your working directory.");
    }
}

QString refusedReason(const VKLFileEntry& folder)
{
    if (const auto& error = folder.prepareError())
        return error->description();
    // Refused before any listing was tried: its permissions said no, unless it went away.
    const QString path = folder.listingFolder();
    // With no listing error kept, an existing folder gives EACCES and a vanished one ENOENT.
    return platform::FileError::fromErrno(
               folder.isExists ? EACCES : ENOENT, path,
               platform::quotedAction("Could not list the folder “%1”", path))
        .description();
}

} // namespace VKLSpaceLoadMessage
