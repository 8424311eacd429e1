/*
 * Keeps the clipboard's URLs and its strings by MIME type in memory. The write methods go through
 * setContent, which replaces both together and raises the change count.
 */
#include "FakeClipboard.h"

#include "Platform/Desktop/FileClipboardFormats.h"

namespace tarnix::test {

QString FakeClipboard::string(const QString& mimeType) const
{
    // A type that isn't there gives a null string.
    return m_strings.value(mimeType);
}

QList<QUrl> FakeClipboard::fileUrls() const
{
    QList<QUrl> files;
    for (const QUrl& url : m_urls) {
        // Web addresses stay in m_urls but are not reported as files.
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void FakeClipboard::writeFileUrls(const QList<QUrl>& urls, bool cut)
{
    // The bytes the real clipboard holds, so the readers see what a peer would.
    QMap<QString, QString> strings;
    const auto formats = platform::FileClipboardFormats::encode(urls, cut);
    for (auto format = formats.begin(); format != formats.end(); ++format)
        strings.insert(format.key(), QString::fromUtf8(format.value()));
    setContent(urls, strings);
}

void FakeClipboard::writeText(const QString& text)
{
    // The empty URL list drops files copied earlier.
    setContent({}, {{QStringLiteral("text/plain"), text}});
}

void FakeClipboard::setContent(const QList<QUrl>& urls, const QMap<QString, QString>& strings)
{
    m_urls = urls;
    m_strings = strings;
    // Counts every replacement, even one with equal content or by clear().
    ++m_changeCount;
}

} // namespace tarnix::test
