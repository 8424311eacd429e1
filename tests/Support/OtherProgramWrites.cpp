/*
 * Makes image bytes and puts bytes into files in two ways, one keeping the target's inode and one
 * replacing it.
 */
#include "OtherProgramWrites.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdio>

namespace tarnix::test {

QByteArray solidPng(const QColor& color, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool rewriteInPlace(const QString& file, const QByteArray& content)
{
    QFile out(file);
    // A short write counts as failure too.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(content) == content.size();
}

bool saveByRename(const QString& file, const QByteArray& content)
{
    // The temporary file sits in the target's folder because rename() cannot cross file systems.
    const QString temporary = QFileInfo(file).dir().filePath(QStringLiteral(".saving"));
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        return false;
    // Closing flushes QFile's buffer, so the new name never shows a half-written file.
    out.close();
    return std::rename(QFile::encodeName(temporary).constData(),
                       QFile::encodeName(file).constData()) == 0;
}

} // namespace tarnix::test
