/*
 * Declares the Qt-backed clipboard, whose change count starts at 0 for each instance, so only the
 * difference between two readings of one instance tells anything.
 */
#pragma once

#include "Clipboard.h"

#include <QMetaObject>

namespace platform {

// The system clipboard through QGuiApplication::clipboard(); needs a running QGuiApplication.
class QtClipboard final : public Clipboard {
public:
    QtClipboard();
    ~QtClipboard() override;
    // A copy would share the connection, whose lambda counts for the original alone.
    QtClipboard(const QtClipboard&) = delete;
    QtClipboard& operator=(const QtClipboard&) = delete;

    QString string(const QString& mimeType) const override;
    QList<QUrl> fileUrls() const override;
    void writeFileUrls(const QList<QUrl>& urls, bool cut) override;
    void writeText(const QString& text) override;
    void clear() override;
    qint64 changeCount() const override { return m_changeCount; }

private:
    qint64 m_changeCount = 0;
    QMetaObject::Connection m_connection;
};

} // namespace platform
