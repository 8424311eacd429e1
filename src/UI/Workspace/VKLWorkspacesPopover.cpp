#include "VKLWorkspacesPopover.h"

#include "UI/Workspace/VKLTarnixsPopTableView.h"
#include "UI/Workspace/VKLTarnixsPopViewController.h"

#include <QApplication>

namespace {

// A click lasts less than this from its press to its release.
constexpr qint64 clickMilliseconds = 500;

} // namespace

VKLWorkspacesPopover::VKLWorkspacesPopover(std::shared_ptr<VKLWorkspaceWindows> windows,
                                           bool multiTypeShow, QObject* parent)
    : QObject(parent)
    , m_windows(std::move(windows))
    , m_multiTypeShow(multiTypeShow)
{}

VKLWorkspacesPopover::~VKLWorkspacesPopover()
{
    close();
    delete m_controller.data();
}

VKLTarnixsPopViewController& VKLWorkspacesPopover::controller()
{
    if (!m_controller) {
        m_controller = new VKLTarnixsPopViewController(m_windows);
        m_controller->setMultiTypeShow(m_multiTypeShow);
    }
    return *m_controller;
}

void VKLWorkspacesPopover::toggle(QWidget& anchor, const QRect& rectInAnchor,
                                  VKLPopover::Presentation presentation)
{
    if (m_popover) {
        m_closedByPress.invalidate();
        close();
        return;
    }
    const bool closedByThisClick =
        m_closedByPress.isValid() && m_closedByPress.elapsed() < clickMilliseconds;
    m_closedByPress.invalidate();
    if (closedByThisClick)
        return;
    VKLTarnixsPopViewController& list = controller();
    list.setMultiTypeShow(m_multiTypeShow);
    m_anchor = &anchor;
    m_popover = new VKLPopover(anchor, presentation);
    m_popover->setContent(&list);
    list.setPopover(m_popover);
    list.show();
    list.reloadNames();
    connect(m_popover, &VKLPopover::closed, this, &VKLWorkspacesPopover::popoverClosed);
    m_popover->open(rectInAnchor);
    // Installed after the pop-over's own filter, so it sees a press before the pop-over
    // closes on it.
    qApp->installEventFilter(this);
    list.listView()->setFocus(Qt::PopupFocusReason);
}

void VKLWorkspacesPopover::close()
{
    if (m_popover)
        m_popover->close();
}

bool VKLWorkspacesPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_popover && m_anchor &&
        watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == m_anchor || m_anchor->isAncestorOf(widget))
            m_closedByPress.start();
    }
    return QObject::eventFilter(watched, event);
}

void VKLWorkspacesPopover::popoverClosed()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // An anchor that is never shown (the status icon's place) sees no press of its own: a
    // press that closes the list is taken for one on the icon.
    if (m_anchor && !m_anchor->isVisible() && QGuiApplication::mouseButtons() != Qt::NoButton)
        m_closedByPress.start();
    // The pop-over deletes itself and its content; the list stays with its host.
    if (m_controller) {
        m_controller->setPopover(nullptr);
        m_controller->hide();
        m_controller->setParent(nullptr);
    }
    m_popover.clear();
    Q_EMIT closed();
}
