/*
 * Breaks a message into lines that fit the host, then paints them in a rounded box centred on it.
 * The layout is done once, in the constructor, and leaves the lines and their measured size for
 * boxRect() and paintEvent(). Measuring and painting use the same font and line spacing, so the
 * text drawn matches the box around it.
 */
#include "ToastView.h"

#include "Style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

// The room the box keeps from the host's edges, so its rounded corners show.
constexpr qreal kInset = 6;

} // namespace

ToastView::ToastView(const QString& message, QWidget& host)
    : QWidget(&host)
    , m_message(message)
    , m_style(DefaultStyle::shared())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The size must be set before layOutLines(), which reads width() and height() to find the room
    // for the text.
    setGeometry(host.rect());
    layOutLines();
}

void ToastView::layOutLines()
{
    const QFont font = m_style.font();
    const QFontMetricsF metrics(font);
    const qreal single = metrics.horizontalAdvance(m_message);
    // A host too small for a few letters a line still gets them: a box cut at its sides
    // beats a column of single letters.
    const qreal room = std::max(metrics.averageCharWidth() * 8,
                                width() - 2 * (m_style.horizontalMargin() + kInset));
    if (single <= room) {
        m_lines = {m_message};
        m_labelSize = QSizeF(single, metrics.height());
        return;
    }
    QTextLayout layout(m_message, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        // Trimming drops the space left at a break, which would otherwise shift the centred line.
        lines << m_message.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const qreal height = this->height() - 2 * (m_style.verticalMargin() + kInset);
    // The first line takes the font's full height and each further one a line spacing. With 60
    // pixels of room, a height of 20 and a spacing of 22, (60 - 20) / 22 is cut to 1, plus 1 gives
    // 2 lines. The lower bound keeps one line even in a host too low for it.
    const qsizetype fitting =
        std::max<qsizetype>(1, qsizetype((height - metrics.height()) / metrics.lineSpacing()) + 1);
    if (lines.size() > fitting) {
        const QString rest = lines.mid(fitting - 1).join(u' ');
        lines = lines.mid(0, fitting - 1);
        lines << metrics.elidedText(rest, Qt::ElideRight, room);
    }
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    m_lines = lines;
    // Counted as for the fitting above: 3 lines with a height of 20 and a spacing of 22 give 20 +
    // 2 * 22 = 64.
    m_labelSize = QSizeF(widest, metrics.height() + (lines.size() - 1) * metrics.lineSpacing());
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
    const QFontMetricsF metrics(m_style.font());
    // Each line gets a rectangle as wide as the widest one, so AlignCenter centres the shorter
    // lines under it.
    QRectF line(box.topLeft() + m_style.labelOriginWithMargin(),
                QSizeF(m_labelSize.width(), metrics.height()));
    for (const QString& text : m_lines) {
        painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, text);
        line.translate(0, metrics.lineSpacing());
    }
}
