#include "VKLFileOperationPaths.h"

#include "Extension/PathString.h"
#include "Platform/FileName.h"
#include "Platform/FileSystem.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace {

struct NameParts {
    QString stem;
    QString extension; // with its dot, or empty
};

NameParts split(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return {name, {}};
    return {name.left(dot), name.mid(dot)};
}

QString withoutCounter(const QString& stem)
{
    static const QRegularExpression counter(QStringLiteral("^(.+) [0-9]+$"));
    const auto match = counter.match(stem);
    return match.hasMatch() ? match.captured(1) : stem;
}

bool sameItem(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A path that does not exist yet: its folder resolved, its name as given.
    const QString folder = QFileInfo(VKLFileOperationPaths::parentFolder(path)).canonicalFilePath();
    return folder.isEmpty() ? path : appendingPathComponent(folder, lastPathComponent(path));
}

} // namespace

QString VKLFileOperationPaths::freePath(const QString& path)
{
    auto& fileSystem = platform::FileSystem::shared();
    if (!fileSystem.itemExists(path))
        return path;
    const QString folder = parentFolder(path);
    const NameParts parts = split(lastPathComponent(path));
    const QString stem = withoutCounter(parts.stem);
    for (int counter = 2;; ++counter) {
        const QString candidate = appendingPathComponent(
            folder, QStringLiteral("%1 %2%3").arg(stem).arg(counter).arg(parts.extension));
        if (!fileSystem.itemExists(candidate))
            return candidate;
    }
}

QString VKLFileOperationPaths::parentFolder(const QString& path)
{
    if (path == QLatin1String("/"))
        return path;
    const QString parent = parentPath(path, u'/', false);
    return parent == path ? QStringLiteral("/") : parent;
}

bool VKLFileOperationPaths::isItemOrHoldsIt(const QString& existing, const QString& item)
{
    struct stat holder {};
    if (::lstat(platform::encodeFileName(existing).constData(), &holder) != 0)
        return false;
    struct stat facts {};
    if (::lstat(platform::encodeFileName(item).constData(), &facts) == 0 && sameItem(holder, facts))
        return true;
    if (!S_ISDIR(holder.st_mode))
        return false;
    // The folders above the item, as the system reaches them (links followed).
    for (QString folder = parentFolder(item);; folder = parentFolder(folder)) {
        if (::stat(platform::encodeFileName(folder).constData(), &facts) == 0 &&
            sameItem(holder, facts))
            return true;
        if (folder == QLatin1String("/"))
            return false;
    }
}

bool VKLFileOperationPaths::liesInsideFolder(const QString& path, const QString& folder)
{
    const QString inner = resolved(path);
    QString outer = resolved(folder);
    if (!outer.endsWith(u'/'))
        outer += u'/';
    return inner.startsWith(outer);
}
