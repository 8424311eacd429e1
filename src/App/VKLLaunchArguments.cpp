/*
 * Turns raw command-line bytes into clean absolute paths. launchPaths drops the options and passes
 * each remaining argument to pathOfArgument, which tries an absolute path first, then a URI, then
 * a name relative to the working folder. localFilePath decides which URLs count as local files;
 * the platform helpers decode the names.
 */
#include "VKLLaunchArguments.h"

#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Logging.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {

// "scheme:/" at the start, as RFC 3986 spells a scheme; a name such as "notes:1" stays a name.
bool hasUriScheme(const QByteArray& argument, QByteArray* scheme)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):/"));
    // Latin-1 maps each byte to one character, so bytes that are not UTF-8 still match; the ":/"
    // must lie within the first 64 bytes.
    const auto match = pattern.match(QString::fromLatin1(argument.left(64)));
    if (!match.hasMatch())
        return false;
    *scheme = match.captured(1).toLower().toLatin1();
    return true;
}

std::optional<QString> pathOfArgument(const QByteArray& argument, const QString& workingFolder)
{
    if (argument.startsWith('/'))
        return QDir::cleanPath(platform::decodeFileName(argument));
    QByteArray scheme;
    if (hasUriScheme(argument, &scheme)) {
        if (const auto path = localFilePath(QUrl::fromEncoded(argument, QUrl::TolerantMode)))
            return QDir::cleanPath(*path);
        qCWarning(lcApp).noquote()
            << "not a local file, left out:" << QString::fromUtf8(argument.left(200));
        return std::nullopt;
    }
    return QDir::cleanPath(workingFolder + QLatin1Char('/') + platform::decodeFileName(argument));
}

} // namespace

std::optional<QString> localFilePath(const QUrl& url)
{
    const bool local = url.host().isEmpty() || url.host() == QLatin1String("localhost");
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0 ||
        !local || !url.path().startsWith(QLatin1Char('/')))
        return std::nullopt;
    return platform::pathFromFileUrl(url);
}

QStringList launchPaths(const QList<QByteArray>& arguments, const QString& workingFolder)
{
    QStringList paths;
    bool options = true;
    for (const QByteArray& argument : arguments) {
        // An empty argument would otherwise resolve to the working folder itself.
        if (argument.isEmpty())
            continue;
        // After the first "--" everything is a path: "-a -- -b --" leaves the names "-b" and "--".
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (options && argument.startsWith('-'))
            continue;
        if (const auto path = pathOfArgument(argument, workingFolder))
            paths.append(*path);
    }
    return paths;
}
