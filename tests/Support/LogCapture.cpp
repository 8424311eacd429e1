/*
 * Routes Qt's process-wide log messages into the live capture. The constructor publishes the
 * object before installing the static handler, which finds it through the atomic pointer; the
 * destructor undoes both in reverse.
 */
#include "LogCapture.h"

#include "WiringWarnings.h"

#include <atomic>

namespace tarnix::test {

namespace {

std::atomic<LogCapture*> active{nullptr};

} // namespace

LogCapture::LogCapture()
{
    active.store(this);
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    active.store(nullptr);
}

void LogCapture::handle(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    failOnWiringWarning(text);
    // Runs before the null check, so the text is checked even when no capture is active.
    LogCapture* capture = active.load();
    if (!capture)
        return;
    std::lock_guard lock(capture->m_mutex);
    capture->m_lines.append({QString::fromUtf8(context.category), text});
}

QList<LogCapture::Line> LogCapture::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

QStringList LogCapture::texts(const QString& category) const
{
    QStringList texts;
    // Walks the copy lines() makes under the lock; holding the non-recursive mutex here as well
    // would deadlock.
    for (const Line& line : lines()) {
        if (line.category == category)
            texts.append(line.text);
    }
    return texts;
}

} // namespace tarnix::test
