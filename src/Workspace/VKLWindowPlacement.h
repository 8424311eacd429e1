#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <algorithm>
#include <optional>
#include <vector>

// Where workspace windows go and how big they are, in Qt's screen coordinates (y downwards).
namespace VKLWindowPlacement {

constexpr QSize defaultSize{1280, 960};
constexpr QSize minimumUsableSize{418, 98};

// Whether windows go where the program puts them. On Wayland the compositor alone places
// windows and a client never learns where they are: frames keep their sizes only.
bool programPlacesWindows();
// The default size on a screen with this available area: at most 1280 × 960, at most three
// quarters of its width and 85 % of its height. Without a screen 1280 × 960.
QSizeF defaultWindowSize(const std::optional<QRectF>& available);
// The screen (an index into `screens`) whose frame holds the frame's centre; else the main
// screen (index 0); none without screens.
std::optional<int> screenContaining(const QRectF& frame, const QList<QRectF>& screens);
// Whether a saved frame may be used: at least 418 × 98 and no bigger than its screen.
bool isFrameUsable(const QRectF& frame, const QList<QRectF>& screens);
// A new window 20 right of and 20 below the current one, of the current one's size; back at 40
// from the top where it would cross the available area's bottom, and at (40, 40) past its right
// edge; then fitted inside the area.
QRectF cascade(const QRectF& current, const QRectF& available);
// The frame moved (and, when bigger, shrunk) so that it lies wholly inside the screen's
// available area: no title bar above the screen, no edge past a panel.
QRectF fitInside(const QRectF& frame, const QRectF& available);

// Panes in on-screen order: top row first, then left to right; equal places keep their order.
// `topLeft` gives a pane's top-left corner in window coordinates.
template <class Pane, class TopLeft>
void sortByPosition(std::vector<Pane>& panes, const TopLeft& topLeft)
{
    std::stable_sort(panes.begin(), panes.end(), [&](const Pane& a, const Pane& b) {
        const QPoint pa = topLeft(a);
        const QPoint pb = topLeft(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
}

// The main view's minimum size: the container's fitting size capped at 400 × 120, plus one
// point of width, and the sidebar's minimum width when the sidebar is shown.
QSize mainViewMinimumSize(const std::optional<QSize>& containerFitting, bool sidebarShown);
// A sidebar width the user may drag to: from 150 to 300.
int clampSidebarWidth(int proposed);

} // namespace VKLWindowPlacement
