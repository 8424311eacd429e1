#include "FakeClipboard.h"

#include "Platform/Desktop/VKLPasteboardType.h"

namespace tarnix::test {

QString FakeClipboard::string(const QString& mimeType) const
{
    return m_strings.value(mimeType);
}

QList<QUrl> FakeClipboard::fileUrls() const
{
    QList<QUrl> files;
    for (const QUrl& url : m_urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void FakeClipboard::writeFileUrls(const QList<QUrl>& urls, bool cut)
{
    QMap<QString, QString> strings;
    if (cut)
        strings.insert(VKLPasteboardType::action, VKLPasteboardType::cutMarker);
    setContent(urls, strings);
}

void FakeClipboard::writeText(const QString& text)
{
    setContent({}, {{QStringLiteral("text/plain"), text}});
}

void FakeClipboard::setContent(const QList<QUrl>& urls, const QMap<QString, QString>& strings)
{
    m_urls = urls;
    m_strings = strings;
    ++m_changeCount;
}

} // namespace tarnix::test
