#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSize>

class QPainter;

// The coloured dots of a file's tags, as the list, column and icon views draw them: up to three
// dots of 10 points, 5 apart, each half over the next, the first on top; a ring in the
// background colour parts each dot from the one below it.
class VKLTagDotsPainter {
public:
    static constexpr int maxDots = 3;
    static constexpr double dotSize = 10;
    static constexpr double dotStep = 5;

    // How many of `count` colours are drawn.
    static int shownCount(qsizetype count);
    // The size of a view showing the dots from (1, 1): 2 x 12 for none, then 12, 17 and 22
    // wide.
    static QSize sizeHint(qsizetype count);
    // The width the dots take before a text: none, 12, 17 or 22.
    static double reserve(qsizetype count);

    // Draws the dots with the first one's top left at `origin`.
    static void paint(QPainter& painter, QPointF origin, const QList<QColor>& colors,
                      const QColor& ring);
};
