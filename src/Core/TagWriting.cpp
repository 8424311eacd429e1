/*
 * Keeps a file's tags in one extended attribute and tells the rest of the program about changes. A
 * write sets the attribute first, then updates the tag index, then emits the signal, so a failure
 * leaves index and observers untouched. Errors travel as platform::FileError and become alerts in
 * the two public functions.
 */
#include "TagWriting.h"

#include "Core/VKLFileChanges.h"
#include "Extension/FileFacts.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/TagIndex.h"
#include "VKLOpeningSupport.h"

#include <QCoreApplication>
#include <cerrno>
#include <sys/xattr.h>

namespace {

const char tagsAttribute[] = "user.xdg.tags";

// Throws platform::FileError.
void writeTagAttribute(const QUrl& url, const QStringList& names)
{
    const QString path = url.isLocalFile() ? platform::pathFromFileUrl(url) : url.toString();
    const QString action = platform::quotedAction("Could not set the tags of “%1”", path);
    // Extended attributes need a real file, so other URLs are refused; their full text then stands
    // in for the path in the message.
    if (!url.isLocalFile())
        throw platform::FileError::fromErrno(ENOTSUP, path, action);
    // The attribute separates names with ","; a name holding one would come back as two tags.
    for (const QString& name : names) {
        // All names are checked before the attribute is touched, so one bad name leaves the old
        // tags as they were.
        if (name.contains(QLatin1Char(',')))
            throw platform::FileError(platform::FileErrorCode::other, 0, path,
                                      QCoreApplication::translate(
                                          "VKLUtils", "The tag “%1” can’t be used: tag names can’t "
                                                      "contain “,”.")
                                          .arg(name));
    }
    const QByteArray file = platform::encodeFileName(path);
    int result = 0;
    if (names.isEmpty()) {
        result = ::removexattr(file.constData(), tagsAttribute);
        // ENODATA means the attribute was not there, so clearing an untagged file counts as
        // success.
        if (result != 0 && errno == ENODATA)
            result = 0;
    } else {
        const QByteArray value = names.join(QLatin1Char(',')).toUtf8();
        // Flags of 0 create the attribute or replace its whole value: "work" and "home" are stored
        // as "work,home", without a closing zero byte.
        result = ::setxattr(file.constData(), tagsAttribute, value.constData(), value.size(), 0);
    }
    if (result != 0)
        throw platform::FileError::fromErrno(errno, path, action);
}

} // namespace

bool writeFileTags(const QUrl& url, const std::optional<QStringList>& tags)
{
    const QStringList names = tags.value_or(QStringList());
    try {
        writeTagAttribute(url, names);
    } catch (const platform::FileError&) {
        VKLOpeningSupport::showOpenFileFailure(std::current_exception());
        return false;
    }
    // Tag queries list the indexed paths first, so a tag set here shows up at once.
    platform::TagIndex::shared().update(platform::pathFromFileUrl(url), !names.isEmpty());
    Q_EMIT VKLFileChanges::shared().fileTagsChanged(url, names);
    return true;
}

std::optional<QStringList> readFileTags(const QUrl& url, bool alertOnFailure)
{
    int error = 0;
    auto names = readTagNames(url, &error);
    if (!names && alertOnFailure) {
        const QString path = url.isLocalFile() ? platform::pathFromFileUrl(url) : url.toString();
        const QString action = platform::quotedAction("Could not read the tags of “%1”", path);
        VKLOpeningSupport::showOpenFileFailure(
            std::make_exception_ptr(platform::FileError::fromErrno(error, path, action)));
    }
    return names;
}
