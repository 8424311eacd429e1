/*
 * Splits and joins paths purely as text, without asking the file system.
 */
#include "FilePath.h"

namespace platform {

namespace {

QStringView withoutTrailingSlash(const QString& path)
{
    // The size check keeps the root “/” whole.
    return path.size() > 1 && path.endsWith(u'/') ? QStringView(path).chopped(1)
                                                  : QStringView(path);
}

} // namespace

QString parentFolder(const QString& path)
{
    const QStringView trimmed = withoutTrailingSlash(path);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    // A slash at 0 (“/a”) and none at all (“a”) both give the root; “/a/b/” is trimmed to “/a/b”
    // and gives “/a”.
    return slash <= 0 ? QStringLiteral("/") : trimmed.left(slash).toString();
}

QString nameOfPath(const QString& path)
{
    const QStringView trimmed = withoutTrailingSlash(path);
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1).toString();
}

QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace platform
