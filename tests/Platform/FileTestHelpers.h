#pragma once

// Small readers of the test folder shared by the tests of the file layer and its users.

#include "Platform/FileError.h"
#include "Platform/FileName.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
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

} // namespace tarnix::test
