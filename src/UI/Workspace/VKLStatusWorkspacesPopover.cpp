#include "VKLStatusWorkspacesPopover.h"

#include "UI/Workspace/VKLOpenWorkspaceWindows.h"
#include "UI/Workspace/VKLWorkspacesPopover.h"

#include <QWidget>

VKLStatusWorkspacesPopover::VKLStatusWorkspacesPopover(QObject* parent)
    : QObject(parent)
    , m_popover(std::make_unique<VKLWorkspacesPopover>(
          std::make_shared<VKLOpenWorkspaceWindows>(nullptr), false))
    , m_anchor(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint))
{
    m_anchor->setObjectName(QStringLiteral("VKLStatusWorkspacesAnchor"));
}

VKLStatusWorkspacesPopover::~VKLStatusWorkspacesPopover()
{
    m_popover.reset(); // before its anchor
}

void VKLStatusWorkspacesPopover::toggle(QPoint globalAnchor)
{
    // The anchor is never shown; only its place counts. There is no window to draw an
    // overlay in, so the list is always a window of its own.
    if (!m_popover->isShown())
        m_anchor->setGeometry(QRect(globalAnchor, QSize(1, 1)));
    m_popover->toggle(*m_anchor, {}, VKLPopover::Presentation::Window);
}
