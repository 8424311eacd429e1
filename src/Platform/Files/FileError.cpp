/*
 * Turns an errno into an exception that carries both a coarse code to branch on and a finished
 * sentence to show. fromErrno ties the parts together: codeForErrno sorts the errno into a code,
 * reasonFor words that code, and the caller's action, which quotedAction can build, goes in front.
 */
#include "FileError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QString reasonFor(FileErrorCode code, int errnoValue)
{
    switch (code) {
    case FileErrorCode::alreadyExists:
        return QCoreApplication::translate("FileError", "an item with that name already exists");
    case FileErrorCode::noSuchItem:
        return QCoreApplication::translate("FileError", "no such file or folder");
    case FileErrorCode::crossDevice:
        return QCoreApplication::translate("FileError", "the items are on different volumes");
    case FileErrorCode::permissionDenied:
        return QCoreApplication::translate("FileError", "permission denied");
    case FileErrorCode::noSpace:
        return QCoreApplication::translate("FileError", "there is not enough space on the volume");
    case FileErrorCode::readOnlyFileSystem:
        return QCoreApplication::translate("FileError", "the volume is read-only");
    case FileErrorCode::ioError:
        return QCoreApplication::translate("FileError", "an input/output error occurred");
    // No fixed wording for these two codes: the system's own text for the errno is used below.
    case FileErrorCode::notSupported:
    case FileErrorCode::other:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

} // namespace

// m_utf8 is made from the member, since the parameter has been moved from by then, so
// m_description must stay declared before it. The pointer what() returns points into m_utf8 and
// lasts only as long as this error.
FileError::FileError(FileErrorCode code, int errnoValue, QString path, QString description)
    : m_code(code)
    , m_errno(errnoValue)
    , m_path(std::move(path))
    , m_description(std::move(description))
    , m_utf8(m_description.toUtf8())
{}

FileErrorCode FileError::codeForErrno(int errnoValue)
{
    switch (errnoValue) {
    case EEXIST:
    case ENOTEMPTY:
        return FileErrorCode::alreadyExists;
    case ENOENT:
        return FileErrorCode::noSuchItem;
    case EXDEV:
        return FileErrorCode::crossDevice;
    case EACCES:
    case EPERM:
        return FileErrorCode::permissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileErrorCode::noSpace;
    case EROFS:
        return FileErrorCode::readOnlyFileSystem;
    case EOPNOTSUPP:
    case ENOSYS:
        return FileErrorCode::notSupported;
    case EIO:
        return FileErrorCode::ioError;
    default:
        return FileErrorCode::other;
    }
}

FileError FileError::fromErrno(int errnoValue, const QString& path, const QString& action)
{
    const FileErrorCode code = codeForErrno(errnoValue);
    // Both values go into one arg() call, so a “%2” in a path within the action is not taken for a
    // placeholder. EDQUOT with the action “Copy” gives “Copy: there is not enough space on the
    // volume.”
    return FileError(code, errnoValue, path,
                     QStringLiteral("%1: %2.").arg(action, reasonFor(code, errnoValue)));
}

QString quotedAction(const char* format, const QString& path)
{
    return QCoreApplication::translate("FileError", format).arg(path);
}

QString quotedAction(const char* format, const QString& path, const QString& otherPath)
{
    return QCoreApplication::translate("FileError", format).arg(path, otherPath);
}

} // namespace platform
