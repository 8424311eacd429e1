/*
 * Answers questions about a view's pointer, look and frame, and keeps its border in an overlay
 * child.
 */
#include "ViewExtension.h"

#include "Core/VKLAppearance.h"
#include "Core/VKLColors.h"
#include "Extension/ViewGeometry.h"
#include "VKLBorderOverlay.h"

#include <QWidget>

bool isMouseInside(const QWidget& view, QPoint globalCursor)
{
    if (!view.isVisible())
        return false;
    // Parts clipped away by a parent are not in this region, so a pointer there counts as outside.
    return view.visibleRegion().contains(view.mapFromGlobal(globalCursor));
}

void setBorder(QWidget& view, bool visible)
{
    // Only direct children are searched, or a nested view's border could be taken for this one's.
    auto* overlay = view.findChild<VKLBorderOverlay*>(QString(), Qt::FindDirectChildrenOnly);
    if (!visible) {
        if (overlay)
            overlay->setBorder(Qt::transparent, 0);
        return;
    }
    if (!overlay)
        overlay = new VKLBorderOverlay(view); // owned by the view
    overlay->setBorder(
        colorFromHex(isDarkAppearance(view) ? QStringLiteral("4B4B4C") : QStringLiteral("EEEEEE")),
        1);
}

bool isDarkAppearance(const QWidget& view)
{
    return VKLAppearance::isDark(view.palette());
}

bool reachesRightEdge(const QWidget& view, const QRectF& rect)
{
    // The frame is in the parent's coordinates, not the view's own.
    return reachesRightEdge(QRectF(view.geometry()), rect);
}

bool matchesHeight(const QWidget& view, double length)
{
    return matchesHeight(QRectF(view.geometry()), length);
}
