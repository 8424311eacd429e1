#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace tarnix::test {

// Records the diagnostics logged while it lives instead of letting them reach standard error,
// so a test can check what was said and in which category. One at a time; any thread may log.
class LogCapture {
public:
    struct Line {
        QString category;
        QString text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Line> lines() const;
    // The texts of the lines in one category.
    QStringList texts(const QString& category) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    mutable std::mutex m_mutex;
    QList<Line> m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace tarnix::test
