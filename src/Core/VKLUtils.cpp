/*
 * Finds free file names, reduces selections to their top-level paths, finds common folders and
 * runs helper programs. uniqueName splits a path into base and extension, drops a counter when its
 * series exists, and leaves the counting to uniquePath. The selection helpers compare paths purely
 * as text, without touching the file system, so differently written paths to one item count as
 * different.
 */
#include "VKLUtils.h"

#include "Core/VKLOpeningSupport.h"
#include "Extension/PathString.h"
#include "Extension/StringCharacters.h"
#include "Platform/Desktop/ProcessRunner.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QMimeDatabase>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>
#include <algorithm>
#include <numeric>

namespace {

// Whether some MIME type is declared for the file-name extension (folders such as "Book.epub"
// keep an extension that stands for a type).
bool hasDeclaredType(const QString& extension)
{
    // The look-up takes a whole file name, so a placeholder base is put before the extension.
    return !QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension).isEmpty();
}

struct SplitName {
    QString base;
    std::optional<QString> extension;
};

SplitName splitExtension(const QString& path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dotInName = lastCharacterIndex(name, u'.', 0, name.size());
    if (dotInName < 0)
        return {path, std::nullopt};
    // Moves the dot's position from the name to the whole path: in "/a.b/c.txt" it is 10 - 5 + 1 =
    // 6, so the dot in the folder name is not used. This relies on the name being the end of the
    // path.
    const qsizetype dot = path.size() - name.size() + dotInName;
    // For a folder, text after a dot is usually just part of the name, so it is split off only
    // when a type is declared for it; otherwise the number goes after the full name.
    if (VKLOpeningSupport::isFolder(path)) {
        const QString text = path.mid(dot + 1);
        if (text.isEmpty() || !hasDeclaredType(text))
            return {path, std::nullopt};
    }
    return {path.left(dot), path.mid(dot)};
}

} // namespace

QString VKLUtils::realHomeDirectory()
{
    return platform::realHomeDirectory();
}

QString VKLUtils::uniqueName(const QString& path)
{
    // A dangling link counts as taken: nothing can be created where it lies.
    const auto& fileSystem = platform::FileSystem::shared();
    if (!fileSystem.itemExists(path))
        return path;
    // A trailing "/" would put the numbered name inside the folder.
    const QString item =
        path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
    auto [base, extension] = splitExtension(item);
    const auto matches = regexMatches(base, QStringLiteral("^(.*)( [1-9](\\d)*)$"));
    if (matches && !matches->isEmpty()) {
        const QString stripped = matches->front().at(1);
        // The counter is dropped only when the series has a " 2". With "report 2.txt" and "report
        // 3.txt" taken, "report 3.txt" leads to "report 4.txt"; a lone "Chapter 7.txt" becomes
        // "Chapter 7 2.txt".
        if (fileSystem.itemExists(stripped + QStringLiteral(" 2") + extension.value_or(QString())))
            base = stripped;
    }
    return uniquePath(base, extension, 2);
}

QString VKLUtils::uniquePath(const QString& base, const std::optional<QString>& extension,
                             qint64 number)
{
    const auto& fileSystem = platform::FileSystem::shared();
    for (;; ++number) {
        const QString candidate =
            base + QLatin1Char(' ') + QString::number(number) + extension.value_or(QString());
        if (!fileSystem.itemExists(candidate))
            return candidate;
    }
}

QList<qsizetype> VKLUtils::topLevelIndexes(const QStringList& paths)
{
    QList<qsizetype> order(paths.size());
    std::iota(order.begin(), order.end(), 0);
    if (paths.size() < 2)
        return order;
    // Sorting puts a folder before everything inside it, so the folder is already in keptFolders
    // when its contents are tested.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return paths[a] < paths[b]; });
    // A path is dropped when any kept path is a folder above it. Comparing with the last kept
    // path alone is not enough: "/a b" sorts between "/a" and "/a/c".
    QSet<QString> keptFolders;
    QList<qsizetype> kept;
    for (qsizetype index : order) {
        const QString& path = paths[index];
        bool inside = false;
        // Tests each leading folder of the path: "/a/c" looks up "/" and then "/a/".
        for (qsizetype slash = path.indexOf(QLatin1Char('/')); slash >= 0 && !inside;
             slash = path.indexOf(QLatin1Char('/'), slash + 1))
            inside = keptFolders.contains(path.left(slash + 1));
        if (inside)
            continue;
        kept.append(index);
        // The final "/" keeps "/a" from swallowing "/ab".
        keptFolders.insert(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
    }
    return kept;
}

QStringList VKLUtils::topLevelPaths(const QStringList& paths)
{
    QStringList kept;
    for (qsizetype index : topLevelIndexes(paths))
        kept.append(paths[index]);
    return kept;
}

QString VKLUtils::commonParentPath(const QStringList& paths)
{
    if (paths.isEmpty())
        return QString();
    const QString& first = paths.front();
    if (paths.size() == 1) {
        // A path without "/" comes back whole, and one that ends in "/" comes back unchanged.
        const qsizetype slash = lastCharacterIndex(first, u'/', 0, first.size());
        return slash < 0 ? first : first.left(slash + 1);
    }
    // Exact comparison: on Linux two spellings of a name (composed or not) are two folders.
    qsizetype common = 0;
    for (qsizetype i = 0; i < first.size(); ++i) {
        const QChar c = first[i];
        for (const QString& other : paths) {
            if (i >= other.size() || other[i] != c)
                return first.left(common);
        }
        // Advances only past a "/" that all paths share, so "/a/bc" and "/a/bd" give "/a/", not
        // "/a/b".
        if (c == u'/')
            common = i + 1;
    }
    return first.left(common);
}

QString VKLUtils::temporaryName()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

std::optional<QString> VKLUtils::runTask(const QString& path, const QStringList& arguments,
                                         int timeoutMs)
{
    const platform::ProcessResult result =
        platform::ProcessRunner::shared().run({path, arguments, QString()}, timeoutMs);
    // Only a failed start or a timeout counts as failure here; the exit code is not looked at.
    if (!result.started || result.timedOut)
        return std::nullopt;
    // Stateless makes a character cut off at the end of the output an error instead of keeping it
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens on conversion to QString, so hasError() is meaningful only after this
    // line.
    const QString text = decoder.decode(result.standardOutput);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
