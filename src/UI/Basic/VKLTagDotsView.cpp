/*
 * Draws tag dots through the shared painter, which also supplies the size hint, so both follow
 * from the list of colours last set.
 */
#include "VKLTagDotsView.h"

#include "Services/Painting/VKLTagDotsPainter.h"

#include <QPainter>

VKLTagDotsView::VKLTagDotsView(QWidget* parent)
    : QWidget(parent)
{}

void VKLTagDotsView::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    update();
}

QSize VKLTagDotsView::sizeHint() const
{
    return VKLTagDotsPainter::sizeHint(m_colors.size());
}

void VKLTagDotsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VKLTagDotsPainter::paint(painter, QPointF(1, 1), m_colors, palette().color(QPalette::Base));
}
