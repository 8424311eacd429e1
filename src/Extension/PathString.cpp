#include "PathString.h"

#include "Extension/FileFacts.h"
#include "Extension/StringCharacters.h"
#include "Extension/TrashLocationText.h"
#include "Platform/Desktop/ContentType.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QMimeDatabase>
#include <QUrl>
#include <atomic>
#include <sys/stat.h>

namespace {

const QString tagPrefix = QStringLiteral("tag:");
const QString placeholderSuffix = QStringLiteral(".icloud");

bool isPlaceholderName(const QString& name)
{
    return startsWithCharacter(name, u'.') && hasCharacterSuffix(name, placeholderSuffix);
}

// The name inside a placeholder. The bare ".icloud", whose leading "." is also the start of
// the suffix, has none and counts as an ordinary name.
std::optional<QString> placeholderInnerName(const QString& name)
{
    const qsizetype frame = 1 + placeholderSuffix.size();
    if (!isPlaceholderName(name) || name.size() < frame)
        return std::nullopt;
    return name.mid(1, name.size() - frame);
}

std::atomic<PathCaseRule> caseRule{nullptr};

bool ignoresCase(const QString& path)
{
    const PathCaseRule rule = caseRule.load(std::memory_order_acquire);
    return rule && rule(path);
}

// Paths are compared as folders: "/" appended where missing, the empty path being "/".
QString asFolder(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("/");
    return endsWithCharacter(path, u'/') ? path : path + u'/';
}

// The path as asFolder makes it, without its last "/": two paths are the same folder's when
// these are equal.
QStringView withoutFolderSlash(const QString& path)
{
    return endsWithCharacter(path, u'/') ? QStringView(path).chopped(1) : QStringView(path);
}

// Special files are named by their kind, never opened: reading a FIFO would block.
std::optional<QString> mimeTypeOfFile(const QString& path)
{
    const auto facts = platform::FileSystem::shared().attributesOfItem(path);
    if (!facts)
        return std::nullopt;
    const mode_t mode = facts->mode;
    if (S_ISDIR(mode))
        return QStringLiteral("inode/directory");
    if (S_ISLNK(mode))
        return QStringLiteral("inode/symlink");
    if (S_ISCHR(mode))
        return QStringLiteral("inode/chardevice");
    if (S_ISBLK(mode))
        return QStringLiteral("inode/blockdevice");
    if (S_ISFIFO(mode))
        return QStringLiteral("inode/fifo");
    if (S_ISSOCK(mode))
        return QStringLiteral("inode/socket");
    return platform::ContentType::ofFile(path).name();
}

} // namespace

std::optional<QString> mimeTypeOfExtension(const QString& extension)
{
    const QList<QMimeType> types =
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    if (types.isEmpty())
        return std::nullopt;
    return types.front().name();
}

void setPathCaseRule(PathCaseRule ignoresCase)
{
    caseRule.store(ignoresCase, std::memory_order_release);
}

bool isTagPath(const QString& path)
{
    return path.startsWith(QLatin1String("tag:"));
}

bool isGatheredPlacePath(const QString& path)
{
    return isTagPath(path) || path.startsWith(QLatin1String("trash:"));
}

std::optional<QString> lowercasedPathExtension(const QString& path)
{
    const qsizetype dot = lastCharacterIndex(path, u'.', 0, path.size());
    if (dot <= 0)
        return std::nullopt;
    return path.mid(dot + 1).toLower();
}

QString parentPath(const QString& path, QChar separator, bool includingSeparator)
{
    // Neither the first nor the last character is a candidate.
    const qsizetype found =
        lastCharacterIndex(path, separator, firstCharacterEnd(path), lastCharacterStart(path));
    if (found < 0)
        return path;
    return path.left(includingSeparator ? found + 1 : found);
}

QString lastPathComponent(const QString& path, QChar separator)
{
    const QString trimmed = endsWithCharacter(path, separator) ? path.chopped(1) : path;
    const qsizetype found = lastCharacterIndex(trimmed, separator, 0, trimmed.size());
    return found < 0 ? trimmed : trimmed.mid(found + 1);
}

QString appendingPathComponent(const QString& path, const QString& name)
{
    if (endsWithCharacter(path, u'/') || startsWithCharacter(name, u'/'))
        return path + name;
    return path + u'/' + name;
}

std::optional<QString> fileExtension(const QString& path)
{
    const QString component = lastPathComponent(path);
    return lowercasedPathExtension(placeholderInnerName(component).value_or(component));
}

std::optional<QString> typeIdentifier(const QString& path)
{
    if (const auto inner = placeholderInnerName(lastPathComponent(path))) {
        const auto extension = lowercasedPathExtension(*inner);
        return extension ? mimeTypeOfExtension(*extension) : std::nullopt;
    }
    return mimeTypeOfFile(path);
}

bool isSamePath(const QString& path, const QString& other)
{
    // A folder watch's reports and a view's lookups compare paths by the thousand in a big
    // copy, most of them plainly equal or of plain ASCII: such paths are their own canonical
    // forms and ASCII case folding keeps their lengths, so neither is normalised, no string is
    // made and the volume's case rule is asked only for two ASCII paths of one length.
    const QStringView a = withoutFolderSlash(path);
    const QStringView b = withoutFolderSlash(other);
    if (a == b)
        return true;
    if (QtPrivate::isAscii(a) && QtPrivate::isAscii(b)) {
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0 &&
               ignoresCase(asFolder(path));
    }
    const QString folder = asFolder(path);
    const QString otherFolder = asFolder(other);
    return ignoresCase(folder) ? isCaseInsensitivelyEqual(folder, otherFolder)
                               : isCanonicallyEqual(folder, otherFolder);
}

bool isInDirectory(const QString& path, const QString& directory, bool deep)
{
    if (directory.isEmpty())
        return false;
    const QString folder = asFolder(directory);
    if (!deep) {
        QString parent = QStringLiteral("/");
        if (path != parent) {
            parent = parentPath(path);
            if (parent == path)
                parent = QStringLiteral("/");
        }
        return isSamePath(parent, folder);
    }
    const bool fold = ignoresCase(path);
    if (!hasCharacterPrefix(fold ? path.toLower() : path, fold ? folder.toLower() : folder))
        return false;
    return characterCount(folder) < characterCount(path) || folder == QStringLiteral("/");
}

bool isRelatedPath(const QString& path, const QString& other)
{
    QString a = asFolder(path);
    QString b = asFolder(other);
    if (ignoresCase(path)) {
        a = a.toLower();
        b = b.toLower();
    }
    // The shorter one must begin the longer; of equal length they must be equal.
    return hasCharacterPrefix(a, b) || hasCharacterPrefix(b, a);
}

QString expandingTildeInPath(const QString& path)
{
    const QString home = platform::realHomeDirectory();
    // Only the current user's home: "~name" is a name in the home folder, not a user.
    if (startsWithCharacter(path, u'~'))
        return appendingPathComponent(home, path.mid(1));
    if (startsWithCharacter(path, u'/') || hasCharacterPrefix(path, tagPrefix) ||
        isTrashLocationText(path))
        return path;
    return appendingPathComponent(home, path);
}

QString abbreviatingWithTilde(const QString& path)
{
    const QString home = platform::realHomeDirectory();
    if (isSamePath(path, home))
        return QStringLiteral("~");
    if (isInDirectory(path, home, true))
        return u'~' + path.mid(characterPosition(path, characterCount(home)));
    return path;
}

QString displayName(const QString& path)
{
    if (hasCharacterPrefix(path, tagPrefix))
        return path.mid(tagPrefix.size());
    if (startsWithCharacter(path, u'/'))
        return shownName(path);
    const QUrl url(path, QUrl::StrictMode);
    if (!url.isValid())
        return path;
    if (url.isLocalFile())
        return shownName(platform::pathFromFileUrl(url));
    return lastPathComponent(url.path(QUrl::FullyDecoded));
}

bool isHiddenPath(const QString& path)
{
    return startsWithCharacter(lastPathComponent(path), u'.');
}

QString iCloudPlaceholderName(const QString& name)
{
    return isPlaceholderName(name) ? name : u'.' + name + placeholderSuffix;
}

QString iCloudPlaceholderRealName(const QString& name)
{
    return placeholderInnerName(name).value_or(name);
}

QString capitalizingWords(const QString& text, QChar separator)
{
    const QStringList pieces = splitAtCharacter(text, separator);
    if (pieces.isEmpty())
        return text;
    QStringList words;
    for (const QString& piece : pieces) {
        const qsizetype first = firstCharacterEnd(piece);
        words << piece.left(first).toUpper() + piece.mid(first);
    }
    return words.join(separator);
}

std::optional<QList<QStringList>> regexMatches(const QString& text, const QString& pattern,
                                               QRegularExpression::PatternOptions options)
{
    // \d, \w and \b follow Unicode, as names do: "Report 1٣" is a numbered name.
    const QRegularExpression expression(pattern,
                                        options | QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid())
        return std::nullopt;
    QList<QStringList> matches;
    for (auto it = expression.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QStringList ranges;
        for (int group = 0; group <= expression.captureCount(); ++group) {
            const QString captured = match.captured(group);
            ranges << (captured.isNull() ? QStringLiteral("") : captured);
        }
        matches << ranges;
    }
    return matches;
}

qsizetype index(const QString& text, qsizetype offset)
{
    return characterPosition(text, offset);
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(QChar(u'\0'));
}
