/*
 * Computes window sizes and frames from plain rectangles, without touching a window. A saved frame
 * can be tested with isFrameUsable, which measures it against the screen that screenContaining
 * picks, while a new window's frame comes from cascade, which ends in fitInside. Apart from the
 * platform query, results depend only on the arguments and constants.
 */
#include "VKLWindowPlacement.h"

#include "Core/VKLConf.h"

#include <QGuiApplication>

namespace VKLWindowPlacement {

bool programPlacesWindows()
{
    // A prefix test, so that variants such as "wayland-egl" count as well.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QSizeF defaultWindowSize(const std::optional<QRectF>& available)
{
    if (!available)
        return QSizeF(defaultSize);
    // Each side is limited on its own, so the proportions may change: an area of 1440 × 900 gives
    // 1080 × 765.
    return {std::min<qreal>(defaultSize.width(), 0.75 * available->width()),
            std::min<qreal>(defaultSize.height(), 0.85 * available->height())};
}

std::optional<int> screenContaining(const QRectF& frame, const QList<QRectF>& screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    const QPointF centre = frame.normalized().center();
    // QRectF::contains includes the edges, so a centre on the border of two screens goes to the
    // one listed first.
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i].contains(centre))
            return int(i);
    }
    return 0;
}

bool isFrameUsable(const QRectF& frame, const QList<QRectF>& screens)
{
    const auto screen = screenContaining(frame, screens);
    if (!screen)
        return false;
    // Only the size is compared; the position matters just for choosing the screen. Normalizing
    // keeps a negative width or height from failing the minimum by its sign.
    const QRectF rect = frame.normalized();
    const QRectF& bounds = screens[*screen];
    return rect.width() >= minimumUsableSize.width() && rect.width() <= bounds.width() &&
           rect.height() >= minimumUsableSize.height() && rect.height() <= bounds.height();
}

QRectF cascade(const QRectF& current, const QRectF& available)
{
    QPointF origin = current.topLeft() + QPointF(20, 20);
    if (origin.y() + current.height() > available.top() + available.height())
        origin.setY(available.top() + 40);
    // Tested after the bottom because it restarts both coordinates. In a 1920 × 1080 area at (0,
    // 0), a 1280 × 800 window at (700, 200) would reach 2000 on the right, so the new one starts
    // at (40, 40).
    if (origin.x() + current.width() > available.left() + available.width())
        origin = available.topLeft() + QPointF(40, 40);
    // Even a restarted window can overrun: one 1060 high, put at 40 in an area 1080 high, is moved
    // up to 20.
    return fitInside({origin, current.size()}, available);
}

QRectF fitInside(const QRectF& frame, const QRectF& available)
{
    if (available.isEmpty())
        return frame;
    const QRectF rect = frame.normalized();
    // The size is cut before the position is clamped, since std::clamp needs an upper bound no
    // lower than its lower one.
    const QSizeF size(std::min(rect.width(), available.width()),
                      std::min(rect.height(), available.height()));
    const qreal x = std::clamp(rect.left(), available.left(), available.right() - size.width());
    const qreal y = std::clamp(rect.top(), available.top(), available.bottom() - size.height());
    return {QPointF(x, y), size};
}

QSize mainViewMinimumSize(const std::optional<QSize>& containerFitting, bool sidebarShown)
{
    // A fitting size of 500 × 90 counts as 400 × 90; without a container both parts are 0, which
    // leaves a width of 1 plus the sidebar.
    const int width = containerFitting ? std::min(containerFitting->width(), 400) : 0;
    const int height = containerFitting ? std::min(containerFitting->height(), 120) : 0;
    const int sidebar = sidebarShown ? int(VKLConf::sidebarMinWidth) : 0;
    return {width + sidebar + 1, height};
}

int clampSidebarWidth(int proposed)
{
    return std::clamp(proposed, int(VKLConf::sidebarMinWidth), int(VKLConf::sidebarMaxWidth));
}

} // namespace VKLWindowPlacement
