#include "VKLEditTagColorsView.h"

#include "UI/Basic/ViewExtension.h"
#include "VKLEditTagColorButton.h"
#include "VKLEditTagMenuItem.h"

VKLEditTagColorsView::VKLEditTagColorsView(VKLEditTagMenuItem* tipsItem, QWidget* parent)
    : VKLView(parent)
    , m_tipsItem(tipsItem)
{
    setMinimumSize(rowWidth, rowHeight);
}

QSize VKLEditTagColorsView::sizeHint() const
{
    // More than seven colours reach past the usual width; the row grows with them.
    int width = rowWidth;
    for (const auto* button : findChildren<VKLEditTagColorButton*>())
        width = std::max(width, button->geometry().right() + 1);
    return QSize(width, rowHeight);
}

void VKLEditTagColorsView::mouseEntered(QEnterEvent* event)
{
    // Showing counts as entering; the item below keeps its title unless the pointer is here.
    if (!event && !isMouseInside(*this)) {
        mouseExited(nullptr);
        return;
    }
    if (m_tipsItem)
        m_tipsItem->setShowsTips(true);
}

void VKLEditTagColorsView::mouseExited(QEvent*)
{
    if (m_tipsItem)
        m_tipsItem->setShowsTips(false);
}
