#include "VKLFileOperationChecks.h"

#include "Platform/FileSystem.h"
#include "VKLBusyCheckSources.h"
#include "VKLFileOperationItem.h"

#include <QCoreApplication>

namespace {

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// One path equals the other or lies inside it; the case rule comes from the volume of `path`.
bool isRelatedPath(const QString& path, const QString& other, bool caseSensitive)
{
    QString p = withSlash(path);
    QString q = withSlash(other);
    if (!caseSensitive) {
        p = p.toLower();
        q = q.toLower();
    }
    return p.size() < q.size() ? q.startsWith(p) : p.startsWith(q);
}

bool isBusy(const QString& path)
{
    const auto& sources = VKLBusyCheckSources::shared();
    if (!sources.runningItems)
        return false;
    const bool caseSensitive = !sources.isCaseSensitive || sources.isCaseSensitive(path);
    for (const auto& item : sources.runningItems()) {
        if (item->finished)
            continue;
        if (isRelatedPath(path, item->from, caseSensitive))
            return true;
        if (const auto target = item->target();
            target && isRelatedPath(path, *target, caseSensitive))
            return true;
    }
    return false;
}

QString lockedMessage(const QString& name)
{
    return QCoreApplication::translate("VKLFileOperationChecks",
                                       "The operation can’t be completed because “%1” is locked.")
        .arg(name);
}

QString busyMessage(const QString& name)
{
    return QCoreApplication::translate("VKLFileOperationChecks",
                                       "The operation can’t be completed because “%1” is busy.")
        .arg(name);
}

std::optional<QString> check(const std::vector<VKLCheckedFile>& files, bool testLocked)
{
    for (const VKLCheckedFile& file : files) {
        if (testLocked && file.locked)
            return lockedMessage(file.name);
        if (isBusy(file.path))
            return busyMessage(file.name);
    }
    return std::nullopt;
}

// The text after the last "/", a trailing "/" dropped first.
QString lastPathComponent(QString path)
{
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

std::optional<QString> checkFilesAvailable(const std::vector<VKLCheckedFile>& files)
{
    return check(files, true);
}

std::optional<QString> checkFilesNotBusy(const std::vector<VKLCheckedFile>& files)
{
    return check(files, false);
}

std::optional<QString> checkPathsAvailable(const QStringList& paths)
{
    std::vector<VKLCheckedFile> files;
    for (const QString& path : paths)
        files.push_back(
            {path, lastPathComponent(path), platform::FileSystem::shared().isImmutable(path)});
    return check(files, true);
}
