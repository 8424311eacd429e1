#include "VKLTrashInfo.h"

#include "Platform/Files/FileName.h"

#include <QHash>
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

int numberAt(const QByteArray& value, int from, int length)
{
    int number = 0;
    for (int i = from; i < from + length; ++i) {
        if (value.at(i) < '0' || value.at(i) > '9')
            return -1;
        number = number * 10 + (value.at(i) - '0');
    }
    return number;
}

// The form every writer of the desktop uses, "YYYY-MM-DDThh:mm:ss" in local time. Turning local
// time into an instant makes the C library look at the zone file each time, which costs more
// than reading the record; records deleted in the same quarter of an hour share their offset
// from UTC (zones change it on such marks), so it is worked out once per quarter (per thread,
// forgotten now and then).
std::optional<QDateTime> plainLocalDate(const QByteArray& value)
{
    if (value.size() != 19 || value.at(4) != '-' || value.at(7) != '-' || value.at(10) != 'T' ||
        value.at(13) != ':' || value.at(16) != ':')
        return std::nullopt;
    const QDate date(numberAt(value, 0, 4), numberAt(value, 5, 2), numberAt(value, 8, 2));
    const QTime time(numberAt(value, 11, 2), numberAt(value, 14, 2), numberAt(value, 17, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    thread_local QHash<qint64, int> offsets;
    if (offsets.size() > 1024)
        offsets.clear();
    const int quarter = time.minute() / 15;
    const qint64 key = (date.toJulianDay() * 24 + time.hour()) * 4 + quarter;
    auto found = offsets.constFind(key);
    if (found == offsets.constEnd())
        found =
            offsets.insert(key, QDateTime(date, QTime(time.hour(), quarter * 15)).offsetFromUtc());
    return QDateTime(date, time, Qt::OffsetFromUTC, *found);
}

std::optional<QDateTime> dateOf(const QByteArray& value)
{
    if (auto plain = plainLocalDate(value))
        return plain;
    // Some writers add fractions or a zone.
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
    info.pathGiven = sawPath;
    info.badDate = !info.deletionDate;
    return info;
}
