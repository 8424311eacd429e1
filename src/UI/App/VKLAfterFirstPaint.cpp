/*
 * Waits for whichever comes first, a widget's paint event caught by an application-wide event
 * filter or a timeout; both end in fire(), which gives the work out once.
 */
#include "VKLAfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

VKLAfterFirstPaint::VKLAfterFirstPaint(std::function<void()> work, int longestMs)
    : m_work(std::move(work))
{
    m_longest.setSingleShot(true);
    m_longest.setInterval(longestMs);
    connect(&m_longest, &QTimer::timeout, this, &VKLAfterFirstPaint::fire);
    m_longest.start();
    QCoreApplication::instance()->installEventFilter(this);
}

VKLAfterFirstPaint::~VKLAfterFirstPaint()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool VKLAfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        // Taken off at the first paint, so later paints queue no further calls.
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued: the paint under way and the frame it makes come first.
        QMetaObject::invokeMethod(this, &VKLAfterFirstPaint::fire, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void VKLAfterFirstPaint::fire()
{
    m_longest.stop();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    // The exchange empties m_work before the call, so a timeout and a queued call that both arrive
    // still run the work once.
    if (const std::function<void()> work = std::exchange(m_work, {}))
        work();
}
