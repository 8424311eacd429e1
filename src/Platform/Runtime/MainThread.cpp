#include "MainThread.h"

#include "ThreadHandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <mutex>

namespace platform {

namespace {

const QEvent::Type workEventType = QEvent::Type(QEvent::registerEventType());

// Work for the main thread, posted as an event of its own: the carrier is marked for the
// thread sanitizer before Qt takes it (see ThreadHandOff.h).
class WorkEvent final : public QEvent {
public:
    WorkEvent(const QObject* context, std::function<void()> work)
        : QEvent(workEventType)
        , m_guarded(context != nullptr)
        , m_context(const_cast<QObject*>(context))
        , m_work(std::move(work))
    {}

    void run()
    {
        // A context that is gone takes its work along.
        if (!m_guarded || m_context)
            m_work();
    }

private:
    bool m_guarded;
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

class Dispatcher final : public QObject {
public:
    bool event(QEvent* event) override
    {
        markReceived(event);
        if (event->type() != workEventType)
            return QObject::event(event);
        static_cast<WorkEvent*>(event)->run();
        return true;
    }
};

// Lives on the application's thread for the rest of the process.
Dispatcher* dispatcher(QCoreApplication* app)
{
    static std::mutex mutex;
    static QPointer<Dispatcher> instance;
    std::lock_guard lock(mutex);
    if (!instance) {
        instance = new Dispatcher;
        instance->moveToThread(app->thread());
    }
    return instance;
}

void post(QCoreApplication* app, const QObject* context, std::function<void()> work)
{
    auto* event = new WorkEvent(context, std::move(work));
    markHandedOver(event);
    QCoreApplication::postEvent(dispatcher(app), event);
}

} // namespace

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
    post(app, nullptr, std::move(work));
}

void runOnMainThread(const QObject* context, std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    post(app, context, std::move(work));
}

void runOnMainThreadAfter(int milliseconds, const QObject* context, std::function<void()> work)
{
    runOnMainThread(context, [milliseconds, context, work = std::move(work)]() mutable {
        QTimer::singleShot(milliseconds, context, std::move(work));
    });
}

} // namespace platform
