#pragma once

#include "Platform/Desktop/Clipboard.h"

#include <QMap>

namespace tarnix::test {

// A clipboard in memory. Tests put it in place with platform::Clipboard::setGeneral and play
// "another program" through setContent.
class FakeClipboard final : public platform::Clipboard {
public:
    QString string(const QString& mimeType) const override;
    QList<QUrl> fileUrls() const override;
    void writeFileUrls(const QList<QUrl>& urls, bool cut) override;
    void writeText(const QString& text) override;
    void clear() override { setContent({}); }
    qint64 changeCount() const override { return m_changeCount; }

    // Replaces the whole content, as another program's copy would.
    void setContent(const QList<QUrl>& urls, const QMap<QString, QString>& strings = {});

private:
    QList<QUrl> m_urls;
    QMap<QString, QString> m_strings;
    qint64 m_changeCount = 0;
};

} // namespace tarnix::test
