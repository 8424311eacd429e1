#include "FileClipboardFormats.h"

#include "Platform/Desktop/VKLPasteboardType.h"
#include "Platform/Files/FileName.h"

#include <QMimeData>

namespace platform {

namespace {

QList<QByteArray> encodedUrls(const QList<QUrl>& urls)
{
    QList<QByteArray> encoded;
    for (const QUrl& url : urls)
        encoded.append(url.toEncoded());
    return encoded;
}

// A path is text only where its bytes are UTF-8; a name that is not would reach an editor or a
// terminal with replacement characters. Such a path is written as its URL, its other bytes
// escaped, as Dolphin (through Qt) writes every file: valid text that still names the file.
QString plainPaths(const QList<QUrl>& urls)
{
    QStringList lines;
    for (const QUrl& url : urls) {
        const QString path = url.isLocalFile() ? pathFromFileUrl(url) : QString();
        lines.append(path.isEmpty() || holdsRawBytes(path) ? url.toDisplayString() : path);
    }
    return lines.join(u'\n');
}

// URI lines as RFC 2483 has them: "#" starts a comment, lines end with CRLF or (from
// careless writers) LF alone.
QList<QUrl> urlsOfLines(const QByteArray& bytes)
{
    QList<QUrl> urls;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isValid() && !url.isRelative())
            urls.append(url);
    }
    return urls;
}

// The header of the plain text GNOME's file manager offered a copy or cut as (3.30 to 3.38);
// the rest is the GTK format.
constexpr QByteArrayView kNautilusTextHeader = "x-special/nautilus-clipboard\n";

// The lists in the GTK format, GTK's own first: the action, a newline, then the URIs.
QList<QByteArray> gtkLists(const FileClipboardFormats::Reader& read)
{
    QList<QByteArray> lists{read(FileClipboardFormats::gnomeCopiedFiles),
                            read(FileClipboardFormats::mateCopiedFiles)};
    const QByteArray text = read(FileClipboardFormats::plainText);
    if (text.startsWith(kNautilusTextHeader))
        lists.append(text.mid(kNautilusTextHeader.size()));
    return lists;
}

QByteArray gtkAction(const QByteArray& list)
{
    const qsizetype end = list.indexOf('\n');
    return (end < 0 ? list : list.left(end)).trimmed();
}

} // namespace

QMap<QString, QByteArray> FileClipboardFormats::encode(const QList<QUrl>& urls, bool cut)
{
    const QList<QByteArray> lines = encodedUrls(urls);
    QByteArray uriLines;
    for (const QByteArray& line : lines)
        uriLines += line + "\r\n";
    QMap<QString, QByteArray> formats;
    formats.insert(uriList, uriLines);
    const QByteArray gtkList =
        QByteArray(cut ? "cut" : "copy") + '\n' + QByteArrayList(lines).join('\n');
    formats.insert(gnomeCopiedFiles, gtkList);
    formats.insert(mateCopiedFiles, gtkList);
    formats.insert(kdeCutSelection, cut ? "1" : "0");
    if (cut)
        formats.insert(VKLPasteboardType::action, VKLPasteboardType::cutMarker.toUtf8());
    formats.insert(plainText, plainPaths(urls).toUtf8());
    return formats;
}

void FileClipboardFormats::addTo(QMimeData& data, const QList<QUrl>& urls, bool cut)
{
    const QMap<QString, QByteArray> formats = encode(urls, cut);
    for (auto format = formats.begin(); format != formats.end(); ++format) {
        if (format.key() == plainText)
            data.setText(QString::fromUtf8(format.value()));
        else
            data.setData(format.key(), format.value());
    }
}

bool FileClipboardFormats::saysCut(const Reader& read)
{
    for (const QByteArray& list : gtkLists(read)) {
        if (gtkAction(list) == "cut")
            return true;
    }
    if (read(kdeCutSelection).startsWith('1'))
        return true;
    return read(VKLPasteboardType::action) == VKLPasteboardType::cutMarker.toUtf8();
}

QList<QUrl> FileClipboardFormats::urls(const Reader& read)
{
    QList<QUrl> urls = urlsOfLines(read(uriList));
    if (!urls.isEmpty())
        return urls;
    for (const QByteArray& list : gtkLists(read)) {
        const qsizetype end = list.indexOf('\n');
        if (end >= 0 && !(urls = urlsOfLines(list.mid(end + 1))).isEmpty())
            break;
    }
    return urls;
}

FileClipboardFormats::Reader FileClipboardFormats::readerOf(const QMimeData& data)
{
    return [&data](const QString& format) {
        return data.hasFormat(format) ? data.data(format) : QByteArray();
    };
}

} // namespace platform
