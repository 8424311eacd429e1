/*
 * Rewrites one entry of the user's mimeapps.list while working on raw bytes, so lines it does not
 * understand go back as they were read. setDefaultApplication() checks its arguments, finds the
 * real file, splits it into lines, has withDefault() replace or insert the entry, and saves the
 * joined lines. Nothing is kept between calls: each one reads the file afresh.
 */
#include "MimeAppsDefaults.h"

#include "Platform/Runtime/XdgDirectories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <utility>

namespace platform {

namespace {

const QByteArray defaultsGroup = QByteArrayLiteral("[Default Applications]");

bool isGroupHeader(const QByteArray& line)
{
    return line.trimmed().startsWith('[');
}

// The key of a "key=value" line with the spaces around it gone; empty for other lines.
QByteArray keyOf(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.left(equals).trimmed();
}

// The lines with the type's default set. Blank lines at the end of the group stay after the
// new line, as the group's last entry is followed by them in files written by hand.
QList<QByteArray> withDefault(QList<QByteArray> lines, const QByteArray& entry,
                              const QByteArray& type)
{
    // The index just after the group's last line with text, or -1 while the group has not been
    // met. With "[Default Applications]", "a=x;", "" and "[Added Associations]" it ends at 2, so a
    // new entry goes before the blank line.
    qsizetype groupEnd = -1;
    bool inGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (isGroupHeader(line)) {
            if (inGroup)
                break;
            inGroup = line.trimmed() == defaultsGroup;
            if (inGroup)
                groupEnd = i + 1;
            continue;
        }
        if (!inGroup)
            continue;
        // Keys are compared whole, so a commented line "#a=x;" has the key "#a" and is not taken
        // for "a".
        if (keyOf(line) == type) {
            lines[i] = entry;
            return lines;
        }
        if (!line.trimmed().isEmpty())
            groupEnd = i + 1;
    }
    if (groupEnd >= 0) {
        lines.insert(groupEnd, entry);
        return lines;
    }
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        lines.append(QByteArray());
    lines.append(defaultsGroup);
    lines.append(entry);
    return lines;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QString userMimeAppsListPath()
{
    const QStringList folders = xdgConfigFolders();
    const QString home =
        folders.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : folders.first();
    return home + QStringLiteral("/mimeapps.list");
}

bool setDefaultApplication(const QString& mimeType, const QString& desktopId, QString* error)
{
    // A '=' in the type would end the key too early in keyOf(), and a newline in either text would
    // start another line in the file.
    if (mimeType.isEmpty() || desktopId.isEmpty() || mimeType.contains(QLatin1Char('=')) ||
        desktopId.contains(QLatin1Char('\n')) || mimeType.contains(QLatin1Char('\n'))) {
        setError(error, QStringLiteral("No file type or application to store"));
        return false;
    }
    QString path = userMimeAppsListPath();
    const QFileInfo info(path);
    // exists() asks about the link's target: canonicalFilePath() is empty for a dangling link,
    // which therefore keeps its own path.
    if (info.isSymLink() && info.exists())
        path = info.canonicalFilePath();

    QByteArray content;
    QFile existing(path);
    // A missing file is no error: the content stays empty and the group is written as a new file.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            setError(error, existing.errorString());
            return false;
        }
        content = existing.readAll();
        existing.close();
    }
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final newline ends the last line; it is no line of its own
    const QByteArray type = mimeType.toUtf8();
    const QByteArray entry = type + '=' + desktopId.toUtf8() + ';';
    lines = withDefault(std::move(lines), entry, type);

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        setError(error, QStringLiteral("Cannot make the folder of %1").arg(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // The result needs no check here, since QSaveFile remembers a failed write and commit() then
    // returns false.
    file.write(lines.join('\n') + '\n');
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

} // namespace platform
