/*
 * Paints a translucent grey over its area and a ring of spokes whose brightest one moves with
 * m_spin. Each new animation value asks for a repaint of the indicator's rectangle alone, and
 * painting reads the value back to find the leading spoke.
 */
#include "ActivityView.h"

#include "Style.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int spokes = 12;
constexpr int turnMilliseconds = 1000;

} // namespace

ActivityView::ActivityView(QWidget& host)
    : QWidget(&host)
    , m_spin(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host.rect());
    m_spin->setStartValue(0);
    // The end value stands for the same spoke as 0 through the remainder in paintIndicator, so the
    // loop closes without a jump.
    m_spin->setEndValue(spokes);
    m_spin->setDuration(turnMilliseconds);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(indicatorRect()); });
    m_spin->start();
}

QRect ActivityView::indicatorRect() const
{
    const QSizeF size = IndicatorStyle::shared().activitySize();
    return QRectF(QPointF(width() * 0.5 - size.width() * 0.5, height() * 0.5 - size.height() * 0.5),
                  size)
        .toRect();
}

void ActivityView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor dim(Qt::gray);
    dim.setAlphaF(0.6);
    painter.fillRect(rect(), dim);
    paintIndicator(painter);
}

// Twelve spokes, the leading one opaque and the ones behind it fading.
void ActivityView::paintIndicator(QPainter& painter) const
{
    const QRectF frame = indicatorRect();
    const double radius = std::min(frame.width(), frame.height()) * 0.5;
    const int lead = m_spin->currentValue().toInt() % spokes;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(frame.center());
    for (int i = 0; i < spokes; ++i) {
        QColor colour(Qt::white);
        // With lead 3, spoke 3 gets 1.0, spoke 2 gets 11/12 and spoke 4 gets 1/12; adding `spokes`
        // keeps the remainder from going negative.
        colour.setAlphaF(1.0 - ((lead - i + spokes) % spokes) / double(spokes));
        painter.setPen(QPen(colour, radius * 0.12, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.rotate(360.0 / spokes);
    }
}
