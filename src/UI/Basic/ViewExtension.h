#pragma once

#include <QCursor>
#include <QPoint>
#include <QRectF>

class QWidget;

// Small questions and changes every view may need.

// Whether the mouse pointer (at `globalCursor`, on the screen) is over the visible part of the
// view; false for a view that is not visible.
bool isMouseInside(const QWidget& view, QPoint globalCursor = QCursor::pos());

// Shows or hides a one-point border over the view, 4B4B4C in a dark look and EEEEEE in a light
// one. Hiding keeps the border's overlay in place, clear and zero wide.
void setBorder(QWidget& view, bool visible);

// Whether the view is drawn in a dark look (light text on a dark window).
bool isDarkAppearance(const QWidget& view);

// The whole-point layout tests of ViewGeometry.h against the view's frame.
bool reachesRightEdge(const QWidget& view, const QRectF& rect);
bool matchesHeight(const QWidget& view, double length);
