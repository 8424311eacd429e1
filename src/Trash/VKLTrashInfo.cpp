#include "VKLTrashInfo.h"

#include "Platform/Files/FileName.h"

#include <QList>

namespace {

// Percent-decoded bytes of the Path value; none where an escape is broken or a NUL would result
// (a path with a NUL names nothing).
std::optional<QByteArray> decodedPathBytes(const QByteArray& value)
{
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        char c = value.at(i);
        if (c == '%') {
            if (i + 2 >= value.size())
                return std::nullopt;
            bool ok = false;
            const int code = value.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            c = char(code);
            i += 2;
        }
        if (c == '\0')
            return std::nullopt;
        bytes.append(c);
    }
    return bytes;
}

// An absolute path without "." or ".." steps: a record pointing elsewhere through them is not
// trusted to say where its item goes back to.
bool isPlainAbsolute(const QByteArray& path)
{
    if (!path.startsWith('/'))
        return false;
    for (const QByteArray& part : path.split('/')) {
        if (part == "." || part == "..")
            return false;
    }
    return true;
}

std::optional<QString> originalPathOf(const QByteArray& value, const QString& topDirectory)
{
    const auto bytes = decodedPathBytes(value);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    QByteArray path = *bytes;
    if (!path.startsWith('/')) {
        if (topDirectory.isEmpty())
            return std::nullopt;
        QByteArray top = platform::encodeFileName(topDirectory);
        if (!top.endsWith('/'))
            top.append('/');
        path = top + path;
    }
    if (!isPlainAbsolute(path))
        return std::nullopt;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return platform::decodeFileName(path);
}

std::optional<QDateTime> dateOf(const QByteArray& value)
{
    // "YYYY-MM-DDThh:mm:ss" in local time; some writers add fractions or a zone.
    const QDateTime date = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

VKLTrashInfo VKLTrashInfo::parse(const QByteArray& contents, const QString& topDirectory)
{
    VKLTrashInfo info;
    bool inGroup = false;
    bool sawPath = false;
    bool sawDate = false;
    for (QByteArray line : contents.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[')) {
            inGroup = line == "[Trash Info]";
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // The first of a repeated key counts, as the desktop's readers take it.
        if (key == "Path" && !sawPath) {
            sawPath = true;
            info.originalPath = originalPathOf(value, topDirectory);
        } else if (key == "DeletionDate" && !sawDate) {
            sawDate = true;
            info.deletionDate = dateOf(value);
        }
    }
    info.badPath = !info.originalPath;
    info.badDate = !info.deletionDate;
    return info;
}
