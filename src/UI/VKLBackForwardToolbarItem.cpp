/*
 * Sets a pair of flat arrow buttons side by side in one container widget and passes their clicks
 * on as the item's own back and forward signals. Enabling is left to the owner, which reaches each
 * button through its accessor.
 */
#include "VKLBackForwardToolbarItem.h"

#include "Workspace/VKLToolbarIdentifiers.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton* arrow(QWidget* parent, QStyle::StandardPixmap pixmap)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(pixmap));
    button->setAutoRaise(true);
    return button;
}

} // namespace

VKLBackForwardToolbarItem::VKLBackForwardToolbarItem(QWidget* parent)
    : VKLToolbarItem(VKLToolbarIdentifiers::backForward(), new QWidget, parent)
{
    // The base was given a plain widget as its control, so the layout goes on that widget and both
    // buttons become its children.
    auto* layout = new QHBoxLayout(control());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_back = arrow(control(), QStyle::SP_ArrowBack);
    m_forward = arrow(control(), QStyle::SP_ArrowForward);
    layout->addWidget(m_back);
    layout->addWidget(m_forward);
    setLabel(VKLToolbarIdentifiers::label(identifier()));
    setToolTip(VKLToolbarIdentifiers::toolTip(identifier()));
    connect(m_back, &QToolButton::clicked, this, &VKLBackForwardToolbarItem::back);
    connect(m_forward, &QToolButton::clicked, this, &VKLBackForwardToolbarItem::forward);
    // Has to come after both buttons are made, since it sets their icon sizes.
    setRegularSize(false);
}

void VKLBackForwardToolbarItem::setRegularSize(bool regular)
{
    const QSize size = regular ? QSize(20, 20) : QSize(16, 16);
    m_back->setIconSize(size);
    m_forward->setIconSize(size);
}
