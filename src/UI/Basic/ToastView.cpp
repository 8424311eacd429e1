#include "ToastView.h"

#include "Style.h"

#include <QFontMetricsF>
#include <QPainter>

ToastView::ToastView(const QString& message, QWidget& host)
    : QWidget(&host)
    , m_message(message)
    , m_style(DefaultStyle::shared())
{
    const QFontMetricsF metrics(m_style.font());
    m_labelSize = QSizeF(metrics.horizontalAdvance(message), metrics.height());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host.rect());
}

QRectF ToastView::boxRect() const
{
    const QSizeF box(m_labelSize.width() + 2 * m_style.horizontalMargin(),
                     m_labelSize.height() + 2 * m_style.verticalMargin());
    const QPointF centre(width() * 0.5, height() * 0.5);
    return QRectF(centre - QPointF(box.width() * 0.5, box.height() * 0.5), box);
}

void ToastView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_style.backgroundColor());
    painter.drawRoundedRect(box, m_style.cornerRadius(), m_style.cornerRadius());
    painter.setFont(m_style.font());
    painter.setPen(m_style.foregroundColor());
    const QRectF label(box.topLeft() + m_style.labelOriginWithMargin(), m_labelSize);
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, m_message);
}
