/*
 * A row that switches the tips of a menu item on while the pointer is over it and off when the
 * pointer leaves or the row is hidden. The item is held by a guarded pointer, so the row may
 * outlive it.
 */
#include "VKLEditTagColorsView.h"

#include "VKLEditTagColorButton.h"
#include "VKLEditTagMenuItem.h"

VKLEditTagColorsView::VKLEditTagColorsView(VKLEditTagMenuItem* tipsItem, QWidget* parent)
    : QWidget(parent)
    , m_tipsItem(tipsItem)
{
    setMinimumSize(rowWidth, rowHeight);
}

QSize VKLEditTagColorsView::sizeHint() const
{
    // More than seven colours reach past the usual width; the row grows with them.
    int width = rowWidth;
    // QRect::right() is x + width - 1, hence the added 1: a button at 190 that is 20 wide asks for
    // 210.
    for (const auto* button : findChildren<VKLEditTagColorButton*>())
        width = std::max(width, button->geometry().right() + 1);
    return QSize(width, rowHeight);
}

void VKLEditTagColorsView::mouseEntered()
{
    if (m_tipsItem)
        m_tipsItem->setShowsTips(true);
}

void VKLEditTagColorsView::mouseExited()
{
    if (m_tipsItem)
        m_tipsItem->setShowsTips(false);
}

void VKLEditTagColorsView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseEntered();
}

void VKLEditTagColorsView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseExited();
}

void VKLEditTagColorsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    mouseExited();
}
