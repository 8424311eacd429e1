#include "VKLWorkspacesPopover.h"

#include "UI/Workspaces/VKLTarnixsPopTableView.h"
#include "UI/Workspaces/VKLTarnixsPopViewController.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// A click lasts less than this from its press to its release.
constexpr qint64 clickMilliseconds = 500;

} // namespace

VKLWorkspacesPopover::VKLWorkspacesPopover(bool multiTypeShow, QObject* parent)
    : QObject(parent)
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
        m_controller = new VKLTarnixsPopViewController;
        m_controller->setMultiTypeShow(m_multiTypeShow);
    }
    return *m_controller;
}

void VKLWorkspacesPopover::toggle(QWidget& anchor, const QRect& rectInAnchor,
                                  VKLTarnixWindowController* current,
                                  VKLPopover::Presentation presentation)
{
    if (m_popover) {
        close();
        return;
    }
    if (m_closedByPress.isValid() && m_closedByPress.elapsed() < clickMilliseconds) {
        m_closedByPress.invalidate();
        return;
    }
    VKLTarnixsPopViewController& list = controller();
    list.setMultiTypeShow(m_multiTypeShow);
    list.setCurrent(current);
    m_anchor = &anchor;
    m_popover = new VKLPopover(anchor, presentation);
    m_popover->setContent(&list);
    list.setPopover(m_popover);
    list.show();
    list.reloadNames();
    connect(m_popover, &VKLPopover::closed, this, &VKLWorkspacesPopover::popoverClosed);
    m_popover->open(rectInAnchor);
    list.listView()->setFocus(Qt::PopupFocusReason);
}

void VKLWorkspacesPopover::close()
{
    if (m_popover)
        m_popover->close();
}

void VKLWorkspacesPopover::popoverClosed()
{
    m_closedByPress.invalidate();
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        // Only a press on the host's own button (or, for an anchor never shown, the status
        // icon's) is the first half of a click that would show the list again.
        const bool onAnchor = !m_anchor || !m_anchor->isVisible() ||
                              m_anchor->rect().contains(m_anchor->mapFromGlobal(QCursor::pos()));
        if (onAnchor)
            m_closedByPress.start();
    }
    // The pop-over deletes itself and its content; the list stays with its host.
    if (m_controller) {
        m_controller->setPopover(nullptr);
        m_controller->hide();
        m_controller->setParent(nullptr);
    }
    m_popover.clear();
    Q_EMIT closed();
}
