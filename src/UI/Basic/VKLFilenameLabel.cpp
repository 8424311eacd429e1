/*
 * Draws a file name from a cached layout that is made on demand. Setters that affect the geometry
 * go through invalidate(), which drops the layout and renews size hint, mask and picture; those
 * that change only colours just repaint. The mask and the tooltip come from the same layout as the
 * painting.
 */
#include "VKLFilenameLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <cmath>

VKLFilenameLabel::VKLFilenameLabel(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void VKLFilenameLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
}

void VKLFilenameLabel::setMaxWidth(double width)
{
    m_maxWidth = width;
    invalidate();
}

void VKLFilenameLabel::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    invalidate();
}

void VKLFilenameLabel::setTagColors(const QList<QColor>& colors)
{
    // Counts are compared only up to 3: going from 2 to 3 colours lays the name out anew, while
    // going from 3 to 5 keeps the layout and repaints.
    const bool reserveChanges =
        std::min<qsizetype>(colors.size(), 3) != std::min<qsizetype>(m_tagColors.size(), 3);
    m_tagColors = colors;
    if (reserveChanges)
        invalidate();
    else
        update();
}

void VKLFilenameLabel::setRenderReady(bool ready)
{
    m_renderReady = ready;
    invalidate();
}

void VKLFilenameLabel::setSelected(bool selected)
{
    // The selection changes only the colours handed over by look(), so the layout stays valid.
    m_selected = selected;
    update();
}

void VKLFilenameLabel::setFocusedLook(bool focused)
{
    m_focused = focused;
    update();
}

const VKLFilenameLayout& VKLFilenameLabel::layout() const
{
    const QRectF bounds(rect());
    // Only the name and the bounds are compared here. A change of font or corner radius goes
    // unnoticed unless invalidate() has dropped the layout.
    if (!m_layout.isValid() || m_layout.name() != m_text || m_layout.bounds() != bounds)
        m_layout =
            VKLFilenameLayout::make(m_text, font(), bounds, m_cornerRadius, m_tagColors.size());
    return m_layout;
}

QSize VKLFilenameLabel::sizeHint() const
{
    if (!m_renderReady) {
        const QFontMetricsF metrics(font());
        // Rounded up so that no fraction of a pixel is lost: a text 50.2 wide asks for 51 + 4 =
        // 55.
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 4,
                     int(std::ceil(metrics.height())));
    }
    // The maximum width counts only here, in the size asked for; the layout itself works with the
    // bounds the widget really got.
    const QSizeF size =
        VKLFilenameLayout::sizeHint(m_text, font(), m_cornerRadius, m_tagColors.size(), m_maxWidth);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

VKLFilenameLayout::Look VKLFilenameLabel::look() const
{
    VKLFilenameLayout::Look look;
    look.tagColors = m_tagColors;
    look.selected = m_selected;
    const QPalette& colors = palette();
    // The Active group is named outright, so the focused look depends on m_focused and not on
    // whether Qt holds the window to be active.
    look.selection = m_focused ? colors.color(QPalette::Active, QPalette::Highlight)
                               : colors.color(QPalette::Mid);
    look.text = m_selected && m_focused ? colors.color(QPalette::Active, QPalette::HighlightedText)
                                        : colors.color(QPalette::Text);
    look.ring = colors.color(QPalette::Base);
    return look;
}

void VKLFilenameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_renderReady) {
        painter.setPen(palette().color(QPalette::Text));
        const QString shown = QFontMetricsF(font()).elidedText(m_text, Qt::ElideMiddle, width());
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, shown);
        return;
    }
    layout().paint(painter, look());
}

void VKLFilenameLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The line boxes depend on the widget's size; layout() sees the changed bounds and makes them
    // anew.
    updateMask();
}

void VKLFilenameLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        invalidate();
}

void VKLFilenameLabel::invalidate()
{
    // Must come before updateMask(), which asks layout() for the lines and would otherwise get the
    // old ones.
    m_layout = VKLFilenameLayout();
    updateGeometry();
    updateMask();
    update();
}

void VKLFilenameLabel::updateMask()
{
    if (!m_renderReady) {
        clearMask();
        setToolTip({});
        return;
    }
    QRegion lines;
    // The aligned rectangle is the smallest whole-pixel one around the box, so the mask does not
    // cut off partly covered edge pixels.
    for (const auto& line : layout().lines())
        lines += line.box.toAlignedRect();
    setMask(lines);
    // The full name is offered as a tooltip only when the drawn one is shortened.
    setToolTip(layout().isTruncated() ? m_text : QString());
}
