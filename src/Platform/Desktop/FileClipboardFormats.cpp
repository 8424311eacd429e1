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

QString plainPaths(const QList<QUrl>& urls)
{
    QStringList lines;
    for (const QUrl& url : urls)
        lines.append(url.isLocalFile() ? pathFromFileUrl(url) : url.toString());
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

// The GTK format: the action, a newline, then the URIs.
QByteArray gnomeAction(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    return (end < 0 ? bytes : bytes.left(end)).trimmed();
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
    formats.insert(gnomeCopiedFiles,
                   QByteArray(cut ? "cut" : "copy") + '\n' + QByteArrayList(lines).join('\n'));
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
    if (gnomeAction(read(gnomeCopiedFiles)) == "cut")
        return true;
    if (read(kdeCutSelection).startsWith('1'))
        return true;
    return read(VKLPasteboardType::action) == VKLPasteboardType::cutMarker.toUtf8();
}

QList<QUrl> FileClipboardFormats::urls(const Reader& read)
{
    QList<QUrl> urls = urlsOfLines(read(uriList));
    if (!urls.isEmpty())
        return urls;
    const QByteArray gnome = read(gnomeCopiedFiles);
    const qsizetype end = gnome.indexOf('\n');
    return end < 0 ? urls : urlsOfLines(gnome.mid(end + 1));
}

FileClipboardFormats::Reader FileClipboardFormats::readerOf(const QMimeData& data)
{
    return [&data](const QString& format) {
        return data.hasFormat(format) ? data.data(format) : QByteArray();
    };
}

} // namespace platform
