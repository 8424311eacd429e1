/*
 * Turns the data of a drag into an image file in a folder. The offered formats and the source
 * address decide which encoding is kept; the same address later supplies the base name, while the
 * kept type decides whether its extension may stay. Writing looks for a free path first, commits
 * without replacing, and announces the path only once the commit went through.
 */
#include "VKLDroppedImage.h"

#include "Core/FileManagerNotify.h"
#include "Core/FreeNames.h"
#include "Extension/PathString.h"
#include "Platform/Files/AtomicFileWriter.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileSystem.h"
#include "SpaceView/VKLLinkFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>

namespace {

// Judges by the name alone, since the address is no file that could be opened: "cat.jpg" gives
// "image/jpeg", "show.php" an empty string.
QString imageTypeNamedBy(const QUrl& source)
{
    const QString name = source.fileName();
    if (name.isEmpty())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.name().startsWith(QLatin1String("image/")) ? type.name() : QString();
}

QString chosenType(const QMimeData& data, const QUrl& source)
{
    QStringList images;
    for (const QString& format : data.formats()) {
        // A format that is announced but delivers no bytes is passed over, so an image is never
        // made with empty content.
        if (format.startsWith(QLatin1String("image/")) && !data.data(format).isEmpty())
            images.append(format);
    }
    // An address that names no image puts an empty string here; it is never in the list, so the
    // choice falls to PNG.
    for (const QString& preferred : {imageTypeNamedBy(source), QStringLiteral("image/png")}) {
        if (images.contains(preferred))
            return preferred;
    }
    return images.value(0);
}

bool carriesLocalFiles(const QMimeData& data)
{
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            return true;
    }
    return false;
}

} // namespace

std::optional<VKLDroppedImage> VKLDroppedImage::of(const QMimeData& data, const QUrl& source)
{
    if (carriesLocalFiles(data))
        return std::nullopt;
    const QString type = chosenType(data, source);
    if (type.isEmpty())
        return std::nullopt;
    return VKLDroppedImage{data.data(type), type, source};
}

QString VKLDroppedImage::fileName() const
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    const QFileInfo named(source.fileName());
    // "cat.JPG" keeps its name; "show.php" or "cat" take the extension of the bytes' type.
    const bool suffixFits = type.suffixes().contains(named.suffix().toLower());
    QString suffix = suffixFits ? named.suffix() : type.preferredSuffix();
    if (suffix.isEmpty())
        suffix = QStringLiteral("img");
    // Only the last extension is cut: "a.b.png" gives "a.b". A bare ".png" leaves nothing and
    // becomes "Image" below.
    QString base = named.suffix().isEmpty() ? named.fileName() : named.completeBaseName();
    if (base.trimmed().isEmpty() || base == QLatin1String(".."))
        base = QStringLiteral("Image");
    // The link file's rules make a plain name that fits with a counter and an extension.
    QString name = VKLLinkFile::fileName(base);
    if (name.endsWith(QLatin1String(".webloc")))
        name.chop(7);
    return name + u'.' + suffix;
}

std::optional<QString> VKLDroppedImage::write(const QString& folder) const
{
    const QString path = uniqueName(appendingPathComponent(folder, fileName()));
    try {
        const auto writer = platform::FileSystem::shared().createWriter(path);
        writer->write(bytes);
        // uniqueName() finds a name that is free at that moment; keep covers an item that turns up
        // there before the commit.
        writer->commit(std::nullopt, platform::AtomicFileWriter::Existing::keep);
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
    postFileChanged(path);
    return path;
}
