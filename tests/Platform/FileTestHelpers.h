#pragma once

// Small readers of the test folder shared by the tests of the file layer and its users.

#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tarnix::test {

// A file's bytes, or "<missing>".
inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every name in a folder, hidden ones included, sorted.
inline QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The text stored in a link, as written; empty when the item is no link.
inline QString linkTargetOf(const QString& path)
{
    char buffer[4096];
    const ssize_t length =
        ::readlink(platform::encodeFileName(path).constData(), buffer, sizeof buffer);
    return length < 0 ? QString() : platform::decodeFileName(QByteArray(buffer, length));
}

inline bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(platform::encodeFileName(target).constData(),
                     platform::encodeFileName(link).constData()) == 0;
}

// The error a change throws; a test failure when it throws none.
inline platform::FileError errorOf(const std::function<void()>& change)
{
    try {
        change();
    } catch (const platform::FileError& error) {
        return error;
    }
    ADD_FAILURE() << "no error was thrown";
    return platform::FileError(platform::FileErrorCode::other, 0, {}, {});
}

// Sets or clears the immutable attribute; false where the file system or the user cannot.
inline bool setImmutable(const QString& path, bool on)
{
    const int fd = ::open(platform::encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

} // namespace tarnix::test
