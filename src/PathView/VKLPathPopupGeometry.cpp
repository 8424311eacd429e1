/*
 * Adds up the rows' heights for the pop-up, then caps that sum and places the result beside the
 * button and inside the screen.
 */
#include "VKLPathPopupGeometry.h"

#include <algorithm>

int VKLPathPopupGeometry::contentHeight(const std::vector<bool>& rowIsSeparator)
{
    int height = verticalPadding;
    for (const bool separator : rowIsSeparator)
        height += (separator ? separatorHeight : rowHeight) + rowSpacing;
    return height;
}

QRect VKLPathPopupGeometry::frame(const QRect& button, std::optional<int> windowHeight,
                                  int contentHeight, int contentWidth, const QRect& screen)
{
    // The anchor lies the button's height, less 6, below the button's bottom edge.
    const int left = button.x() + button.width();
    int top = button.y() + 2 * button.height() - 6;
    // A window 500 high allows 400; one 300 high would allow 240, so 278 holds; without a window
    // 452.8 is cut to 452.
    const double limit = std::max(278.0, windowHeight ? 0.8 * *windowHeight : 452.8);
    const int height = std::min(contentHeight, int(limit));
    const int lowestBottom = screen.y() + screen.height() - 10;
    if (top + height > lowestBottom)
        top = lowestBottom - height;
    return {left, top, contentWidth + horizontalPadding, height};
}
