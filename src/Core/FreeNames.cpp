#include "FreeNames.h"

#include "Core/VKLOpeningSupport.h"
#include "Extension/PathString.h"
#include "Extension/StringCharacters.h"
#include "Platform/Files/FileSystem.h"

#include <QMimeDatabase>
#include <QUuid>
#include <algorithm>

namespace {

// Whether some MIME type is declared for the file-name extension (folders such as "Book.epub"
// keep an extension that stands for a type).
bool hasDeclaredType(const QString& extension)
{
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
    const qsizetype dot = path.size() - name.size() + dotInName;
    if (VKLOpeningSupport::isFolder(path)) {
        const QString text = path.mid(dot + 1);
        if (text.isEmpty() || !hasDeclaredType(text))
            return {path, std::nullopt};
    }
    return {path.left(dot), path.mid(dot)};
}

} // namespace

QString uniqueName(const QString& path)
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
        if (fileSystem.itemExists(stripped + QStringLiteral(" 2") + extension.value_or(QString())))
            base = stripped;
    }
    return uniquePath(base, extension, 2);
}

QString uniquePath(const QString& base, const std::optional<QString>& extension, qint64 number)
{
    const auto& fileSystem = platform::FileSystem::shared();
    for (;; ++number) {
        const QString candidate =
            base + QLatin1Char(' ') + QString::number(number) + extension.value_or(QString());
        if (!fileSystem.itemExists(candidate))
            return candidate;
    }
}

QString temporaryName()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}
