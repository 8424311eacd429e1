/*
 * Keeps a sidebar and a pane container side by side in a splitter. Stretch factors 0 and 1 send
 * changes of window width to the container. Setting either part, or showing or hiding the sidebar,
 * computes the minimum size again.
 */
#include "VKLTarnixMainView.h"

#include "Core/VKLConf.h"
#include "Workspace/VKLWindowPlacement.h"

VKLTarnixMainView::VKLTarnixMainView(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(1);
    setChildrenCollapsible(false);
}

void VKLTarnixMainView::setSideView(QWidget* sidebar)
{
    m_side = sidebar;
    sidebar->setMinimumWidth(int(VKLConf::sidebarMinWidth));
    sidebar->setMaximumWidth(int(VKLConf::sidebarMaxWidth));
    insertWidget(0, sidebar);
    setStretchFactor(indexOf(sidebar), 0);
    setCollapsible(indexOf(sidebar), false);
    setSideViewShown(true);
}

void VKLTarnixMainView::setContainerView(QWidget* container)
{
    m_container = container;
    addWidget(container);
    setStretchFactor(indexOf(container), 1);
    setCollapsible(indexOf(container), false);
    applyMinimumSize();
}

void VKLTarnixMainView::setSideViewShown(bool shown)
{
    if (!m_side)
        return;
    m_hasSideView = shown;
    m_side->setVisible(shown);
    applyMinimumSize();
}

void VKLTarnixMainView::applyMinimumSize()
{
    std::optional<QSize> fitting;
    // A widget without a layout hints an invalid size of -1 by -1; expandedTo raises that to 0.
    if (m_container)
        fitting = m_container->minimumSizeHint().expandedTo(QSize(0, 0));
    setMinimumSize(VKLWindowPlacement::mainViewMinimumSize(fitting, m_hasSideView));
}

void VKLTarnixMainView::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    if (!m_container || !m_hasSideView || m_container->width() >= 300)
        return;
    const int sidebar = int(VKLConf::sidebarMinWidth);
    // With a minimum of 150, a sidebar of 220 beside a container of 280 becomes 150 beside 350. A
    // sidebar already at its minimum is left alone.
    if (m_side->width() > sidebar) {
        const int total = m_side->width() + m_container->width();
        setSizes({sidebar, total - sidebar});
    }
}
