/*
 * Draws a small chevron and turns it with a painter rotation. setActivated() stores the flag and
 * sets the angle through setDirDegrees(), which asks for the repaint; paintEvent() then takes the
 * angle from paintedRotation() and mirrors the chevron when it points left.
 */
#include "VKLPathExpandButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

VKLPathExpandButton::VKLPathExpandButton(QWidget* parent)
    : VKLButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(16, 16);
}

void VKLPathExpandButton::setActivated(bool activated)
{
    m_activated = activated;
    setDirDegrees(activated ? -M_PI_2 : 0);
}

void VKLPathExpandButton::setExpandsLeft(bool left)
{
    m_expandsLeft = left;
    update();
}

void VKLPathExpandButton::setDirDegrees(double radians)
{
    m_dirDegrees = radians;
    update();
}

double VKLPathExpandButton::paintedRotation() const
{
    if (std::abs(m_dirDegrees) <= 0.0001)
        return 0;
    // Upward y turns a negative angle clockwise; a left arrow turns about the opposite axis.
    const double degrees = -qRadiansToDegrees(m_dirDegrees);
    // At -pi/2 `degrees` is 90: the right arrow turns 90 clockwise and the left one 90
    // anticlockwise, so both end up pointing down.
    return m_expandsLeft ? -degrees : degrees;
}

void VKLPathExpandButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Must come before the rotation, which turns about the origin. QRectF gives the true centre, 8
    // of 16, where QRect would round to 7.
    painter.translate(QRectF(rect()).center());
    painter.rotate(paintedRotation());
    const double direction = m_expandsLeft ? -1 : 1;
    QPainterPath chevron;
    chevron.moveTo(-2 * direction, -4);
    chevron.lineTo(2 * direction, 0);
    chevron.lineTo(-2 * direction, 4);
    const bool hovered = underMouse() || m_activated;
    painter.setPen(QPen(palette().color(hovered ? QPalette::WindowText : QPalette::PlaceholderText),
                        1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
}
