/*
 * Stores an optional colour and, on each repaint, fills the ellipse that touches the widget's
 * edges, which is a circle only while the widget is square.
 */
#include "VKLCircleColorView.h"

#include <QPainter>

VKLCircleColorView::VKLCircleColorView(QWidget* parent)
    : QWidget(parent)
{
    // Presses on the disc go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VKLCircleColorView::setColor(const std::optional<QColor>& color)
{
    m_color = color;
    update();
}

void VKLCircleColorView::paintEvent(QPaintEvent*)
{
    if (!m_color)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*m_color);
    painter.drawEllipse(QRectF(rect()));
}
