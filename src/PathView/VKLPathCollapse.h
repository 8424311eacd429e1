#pragma once

#include <vector>

// How many leading segments the breadcrumb hides: widths are summed from the right end of the
// row (each element with 5 points of spacing, 30 points kept free) until the row no longer
// fits; the leading segments up to that one go, but the last one (the shown folder) always
// stays, and a row of two segments keeps both.
// `expandWidths` and `segmentWidths` are the intrinsic widths in row order.
int pathCollapsedCount(double width, const std::vector<double>& expandWidths,
                       const std::vector<double>& segmentWidths);
