/*
 * Builds and stores link files. write() takes the given title, or one derived from the URL when
 * that is blank, turns it into a file name, finds a free path in the folder and commits the XML
 * there. VKLDroppedImage uses fileName() on its own and takes the extension off again.
 */
#include "VKLLinkFile.h"

#include "Core/FileManagerNotify.h"
#include "Core/FreeNames.h"
#include "Extension/PathString.h"
#include "Platform/Files/AtomicFileWriter.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>
#include <QXmlStreamWriter>
#include <climits>

namespace {

const QString kExtension = QStringLiteral(".webloc");
// Room kept for the counter a second link of the same name gets (" 2" ... " 99999999").
constexpr qsizetype kCounterRoom = 9;

QString cutToFit(const QString& name, qsizetype room)
{
    // The encoded size is compared, not name.size(), because NAME_MAX counts bytes and one
    // character may take several.
    if (platform::encodeFileName(name).size() <= room)
        return name;
    // Grapheme boundaries keep a letter together with its combining marks, and the halves of a
    // surrogate pair.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype cut = 0;
    // cut stays at the last boundary that fitted; toNextBoundary() gives -1 at the end. If not
    // even the first character fits, the result is empty.
    for (qsizetype next = characters.toNextBoundary();
         next > 0 && platform::encodeFileName(name.left(next)).size() <= room;
         next = characters.toNextBoundary())
        cut = next;
    return name.left(cut);
}

} // namespace

QString VKLLinkFile::fileName(const QString& title)
{
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QChar(u'\0'), QLatin1Char('-'));
    // A page title may span lines; a name with a line break in it is hard to type or show.
    for (QChar& character : name) {
        if (character.category() == QChar::Other_Control)
            character = QLatin1Char(' ');
    }
    name = name.trimmed();
    // With a NAME_MAX of 255 this leaves 255 - 9 - 7 = 239 bytes for the title.
    const qsizetype room = NAME_MAX - kCounterRoom - kExtension.size();
    name = cutToFit(name, room);
    // Tested after trimming and cutting, since either can leave the name empty.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QCoreApplication::translate("VKLLinkFile", "Link");
    return name + kExtension;
}

QString VKLLinkFile::titleOf(const QUrl& url)
{
    const QString host = url.host(QUrl::PrettyDecoded);
    // Skipping empty parts lets "/docs/" give "docs" in spite of its trailing slash, while "/"
    // gives no segment and the host stands alone.
    const QStringList segments = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    const QString last = segments.isEmpty() ? QString() : segments.last();
    if (host.isEmpty())
        return last;
    return last.isEmpty() ? host : host + QStringLiteral(" - ") + last;
}

QByteArray VKLLinkFile::propertyList(const QUrl& url)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1); // tabs
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    writer.writeStartElement(QStringLiteral("plist"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("dict"));
    writer.writeTextElement(QStringLiteral("key"), QStringLiteral("URL"));
    // The writer escapes characters such as "&", common in queries, so the encoded URL is passed
    // as it is.
    writer.writeTextElement(QStringLiteral("string"), QString::fromUtf8(url.toEncoded()));
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

std::optional<QString> VKLLinkFile::write(const QString& folder, const QUrl& url,
                                          const QString& title)
{
    const QString name = fileName(title.trimmed().isEmpty() ? titleOf(url) : title);
    const QString path = uniqueName(appendingPathComponent(folder, name));
    try {
        const auto writer = platform::FileSystem::shared().createWriter(path);
        writer->write(propertyList(url));
        writer->commit(std::nullopt, platform::AtomicFileWriter::Existing::keep);
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
    // Reached only when the commit did not throw, so a file that was not written is never
    // announced.
    postFileChanged(path);
    return path;
}
