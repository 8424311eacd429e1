#pragma once

#include <QRect>
#include <optional>
#include <vector>

// Where the breadcrumb's pop-up stands, in global coordinates with y growing downwards. It
// hangs below and right of its expand button, grows with its rows up to a limit (the larger of
// 278 and 0.8 times the window's height) and keeps its bottom edge 10 points above the
// screen's bottom, moving up rather than shrinking.
struct VKLPathPopupGeometry {
    static constexpr int separatorHeight = 1;
    static constexpr int rowHeight = 17;
    static constexpr int rowSpacing = 5;
    static constexpr int verticalPadding = 8;
    static constexpr int horizontalPadding = 20;

    // 8 plus each row's height and 5 points of spacing.
    static int contentHeight(const std::vector<bool>& rowIsSeparator);
    // `button` is the expand button's rectangle; `windowHeight` none when the bar has no
    // window; `screen` the available area of the screen the button is on.
    static QRect frame(const QRect& button, std::optional<int> windowHeight, int contentHeight,
                       int contentWidth, const QRect& screen);
};
