// VKLFileEntry: the two edits that change the file system and the tree together, renaming and
// making an alias.
#include "Core/FileManagerNotify.h"
#include "Core/FreeNames.h"
#include "Core/VKLConf.h"
#include "Core/VKLOpenFileError.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "VKLFileEntry.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLFileEntry", text);
}

// Hands the alert to show to the caller, who decides how.
void fail(VKLFileEntry::Failure* failure, platform::AlertStyle style, const QString& text)
{
    if (!failure)
        return;
    platform::AlertMessage alert;
    alert.style = style;
    alert.text = text;
    alert.buttonTitle = localized("OK");
    *failure = alert;
}

// A typed name must name an item in the same folder: anything that the system would read as
// another place, or that it cannot store, is refused before the path is built.
std::optional<QString> invalidNameMessage(const QString& name)
{
    if (!name.isEmpty() && !isPlainFileName(name))
        return localized("The name “%1” can’t be used. Please choose a different name.")
            .arg(replacingLineBreaks(QString(name).replace(QChar(u'\0'), u'?')));
    return std::nullopt;
}

// A symbolic link at `link` to `target`; never replaces an item. Throws platform::FileError.
void createSymbolicLink(const QString& target, const QString& link)
{
    const QByteArray targetBytes = platform::encodeFileName(target);
    const QByteArray linkBytes = platform::encodeFileName(link);
    if (::symlinkat(targetBytes.constData(), AT_FDCWD, linkBytes.constData()) != 0) {
        const int error = errno;
        throw platform::FileError::fromErrno(
            error, link, platform::quotedAction("Could not make an alias of “%1”", target));
    }
}

// Makes the alias at the first free "… alias", "… alias 2", ... path; another program taking
// the chosen name first only moves the alias on to the next number.
QString createAliasBeside(const QString& target)
{
    const QString base = localized("%1 alias").arg(target);
    QString path = base;
    for (;;) {
        if (platform::FileSystem::shared().itemExists(path))
            path = uniquePath(base, std::nullopt, 2);
        try {
            createSymbolicLink(target, path);
            return path;
        } catch (const platform::FileError& error) {
            if (error.code() != platform::FileErrorCode::alreadyExists)
                throw;
        }
    }
}

} // namespace

VKLFileEntryPtr VKLFileEntry::makeAlias(Failure* failure)
{
    if (!hasAccess(path(), true))
        return nullptr;
    const QString target = effectiveEntry().path();
    QString aliasPath;
    try {
        aliasPath = createAliasBeside(target);
    } catch (const platform::FileError&) {
        fail(failure, platform::AlertStyle::Informational,
             throwOpenFileError(std::current_exception()));
        return nullptr;
    }
    const VKLFileEntryPtr owner = parent();
    VKLFileEntryPtr alias = make(aliasPath, owner, false, false, true);
    if (owner)
        owner->insertChildren({alias});
    return alias;
}

bool VKLFileEntry::rename(const QString& newName, Failure* failure)
{
    if (const std::optional<QString> message = operationError()) {
        fail(failure, platform::AlertStyle::Informational, *message);
        return false;
    }
    if (newName.isEmpty())
        return false;
    if (const std::optional<QString> message = invalidNameMessage(newName)) {
        fail(failure, platform::AlertStyle::Critical, *message);
        return false;
    }
    if (isUbiquitous && isPlaceholder())
        return false;
    const QString oldPath = path();
    const QString newPath = appendingPathComponent(parentFolderOf(oldPath), newName);
    if (newPath == oldPath)
        return true;
    try {
        moveItemAndNotify(platform::FileSystem::shared(), oldPath, newPath);
    } catch (const platform::FileError& error) {
        const QString text =
            error.code() == platform::FileErrorCode::alreadyExists
                ? localized("“%1” already exists. Please choose a different name.").arg(newName)
                : openFileErrorMessage(VKLOpenFileError{error.errnoValue(), error.description()});
        fail(failure, platform::AlertStyle::Critical, text);
        return false;
    }
    if (isEffectiveFolder())
        VKLConf::moveFavoriteURL(oldPath, newPath);
    name = newName;
    forgetContentType();
    setLocalName(std::nullopt);
    setPath(newPath, &m_pathPrefix);
    if (const VKLFileEntryPtr owner = parent())
        owner->rebuildChildMap();
    updateChildPaths();
    return true;
}
