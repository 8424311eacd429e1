/*
 * Puts the Clipboard interface on Qt's application clipboard. Reads fetch the current mime data on
 * each call, writes replace the whole content, and a counter follows the dataChanged signal, which
 * this object's own writes raise too.
 */
#include "QtClipboard.h"

#include "FileClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

QtClipboard::QtClipboard()
{
    m_connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                    [this] { ++m_changeCount; });
}

QtClipboard::~QtClipboard()
{
    // The lambda captures this and was connected without a context object, so Qt would not drop
    // it; a later clipboard change would then touch a destroyed counter.
    QObject::disconnect(m_connection);
}

QString QtClipboard::string(const QString& mimeType) const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? QString::fromUtf8(data->data(mimeType)) : QString();
}

QList<QUrl> QtClipboard::fileUrls() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QList<QUrl> urls;
    if (!data)
        return urls;
    for (const QUrl& url : FileClipboardFormats::urls(FileClipboardFormats::readerOf(*data))) {
        // URLs of other schemes, such as http, are left out.
        if (url.isLocalFile())
            urls.append(url);
    }
    return urls;
}

void QtClipboard::writeFileUrls(const QList<QUrl>& urls, bool cut)
{
    auto data = std::make_unique<QMimeData>();
    FileClipboardFormats::addTo(*data, urls, cut);
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void QtClipboard::writeText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

} // namespace platform
