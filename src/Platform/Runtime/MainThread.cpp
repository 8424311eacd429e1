#include "MainThread.h"

#include "ThreadHandOff.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace platform {

bool isMainThread()
{
    auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void runOnMainThread(std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, markedHandOff(std::move(work)), Qt::QueuedConnection);
}

void runOnMainThread(const QObject* context, std::function<void()> work)
{
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    // invokeMethod with a context object drops the call when the context dies first.
    QMetaObject::invokeMethod(const_cast<QObject*>(context), markedHandOff(std::move(work)),
                              Qt::QueuedConnection);
}

void runOnMainThreadAfter(int milliseconds, const QObject* context, std::function<void()> work)
{
    runOnMainThread(context, [milliseconds, context, work = std::move(work)]() mutable {
        QTimer::singleShot(milliseconds, context, std::move(work));
    });
}

} // namespace platform
