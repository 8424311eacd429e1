#include "VKLWindowController.h"

#include "Core/VKLAnalytics.h"
#include "Core/VKLConf.h"
#include "Platform/Desktop/ActivationToken.h"
#include "Platform/Runtime/SharedInstance.h"
#include "VKLVirtualDesktops.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <vector>

Q_LOGGING_CATEGORY(windowControllerLog, "tarnix.ui.windowcontroller")

namespace {

struct OpenControllers {
    std::vector<std::shared_ptr<VKLWindowController>> list;
    // Closed controllers whose registry reference is dropped on the next turn of the event loop.
    std::vector<std::shared_ptr<VKLWindowController>> leaving;
};

OpenControllers& openControllers()
{
    static platform::SharedInstance<OpenControllers> instance;
    return instance.get([] {
        // Windows must go while the application still exists, not among the static objects.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [] { const OpenControllers gone = std::move(openControllers()); });
        return std::make_unique<OpenControllers>();
    });
}

std::vector<std::shared_ptr<VKLWindowController>>& registry()
{
    return openControllers().list;
}

// Takes `controller` out of the registry. The registry's reference is dropped only after the
// event being handled now, which may be one of the controller's own. The queued call owns
// nothing: a call event deleted unrun (at exit) must not delete windows, because Qt holds its
// posted-event lock then and deleting a window there deadlocks.
void unregister(VKLWindowController& controller)
{
    auto& list = registry();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& held) { return held.get() == &controller; });
    if (it == list.end())
        return;
    auto& leaving = openControllers().leaving;
    leaving.push_back(std::move(*it));
    list.erase(it);
    if (leaving.size() > 1)
        return; // a release is queued already
    QMetaObject::invokeMethod(
        qApp,
        [] {
            std::vector<std::shared_ptr<VKLWindowController>> released;
            released.swap(openControllers().leaving);
        },
        Qt::QueuedConnection);
}

} // namespace

VKLWindowController::VKLWindowController(QWidget* window)
{
    setWindow(window);
}

VKLWindowController::~VKLWindowController()
{
    releaseWindow();
}

void VKLWindowController::releaseWindow()
{
    if (!m_window)
        return;
    m_window->removeEventFilter(this);
    disconnect(m_window, nullptr, this, nullptr);
    delete m_window.data();
}

void VKLWindowController::setWindow(QWidget* window)
{
    if (m_window == window)
        return;
    releaseWindow();
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    // A window deleted by someone else (Qt::WA_DeleteOnClose) has closed as well.
    connect(window, &QObject::destroyed, this, &VKLWindowController::windowClosed);
}

void VKLWindowController::showWindow()
{
    if (m_window && VKLConf::showWorkspaceWindowHere().value())
        VKLVirtualDesktops::shared().moveToCurrentDesktop(*m_window);
    if (m_window)
        bringForward(*m_window);
    if (m_firstVisible)
        setupWindow();
    VKLAnalytics::shared().pageView(QString::fromLatin1(metaObject()->className()));

    std::shared_ptr<VKLWindowController> self = weak_from_this().lock();
    if (!self)
        qCWarning(windowControllerLog) << "a window controller not made by std::make_shared"
                                       << "cannot keep itself alive while shown";
    else if (!openWindowControllers().contains(self))
        registry().push_back(std::move(self));

    // Activating the window also switches to its desktop, unless it was moved here above.
    if (m_window && QGuiApplication::applicationState() != Qt::ApplicationActive) {
        m_window->raise();
        m_window->activateWindow();
    }
}

void VKLWindowController::bringForward(QWidget& window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    // Showing a window posts a repaint of each of its widgets. Where the platform draws the
    // first frame before posted events are taken (offscreen at least), those repaints came
    // after it and drew the whole window a second time; taken now, they join the first frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    window.raise();
    window.activateWindow();
    platform::activationTokenSpent();
}

void VKLWindowController::setupWindow()
{
    m_firstVisible = false;
    if (!m_window)
        return;
    if (m_alignCenter) {
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(m_window->screen()->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->setWindowIcon(QApplication::windowIcon());
}

void VKLWindowController::close()
{
    unregister(*this);
    if (m_window)
        m_window->close();
}

QList<std::shared_ptr<VKLWindowController>> VKLWindowController::openWindowControllers()
{
    const auto& list = registry();
    return QList<std::shared_ptr<VKLWindowController>>(list.begin(), list.end());
}

void VKLWindowController::windowClosed()
{
    m_closeSeen = false;
    unregister(*this);
}

bool VKLWindowController::dragsByBackground(QEvent* event) const
{
    // Presses on the window itself: on its background, or on a child that did not want them.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    QWindow* handle = m_window->windowHandle();
    return press->button() == Qt::LeftButton && handle && handle->startSystemMove();
}

bool VKLWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        // Closing hides the window right after this event unless the close is refused; a
        // hidden window gets no hide, so the check after the event covers that road.
        m_closeSeen = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_closeSeen && m_window && !m_window->isVisible())
                    windowClosed();
                m_closeSeen = false;
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Hide:
        if (m_closeSeen && !event->spontaneous())
            windowClosed();
        break;
    case QEvent::Show:
        m_closeSeen = false;
        break;
    default:
        if (dragsByBackground(event))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
