/*
 * Lays out a file name on one or two centred lines, with room for tag dots before the first, and
 * paints it over a rounded selection background. make() works inside given bounds and fitted()
 * derives the bounds from the text; both then let the answer of shape() pick layOutOneLine() or
 * layOutTwoLines(). Those fill the line boxes and the outline that contains(), textOrigin() and
 * paint() read later, so bounds, radius, dot reserve and line height must be set before either
 * runs.
 */
#include "VKLFilenameLayout.h"

#include "Extension/BezierPath.h"
#include "VKLTagDotsPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

// Defined here, where QTextLayout is a complete type, as deleting the owned layout needs.
VKLFilenameLayout::VKLFilenameLayout() = default;
VKLFilenameLayout::~VKLFilenameLayout() = default;
VKLFilenameLayout::VKLFilenameLayout(VKLFilenameLayout&&) noexcept = default;
VKLFilenameLayout& VKLFilenameLayout::operator=(VKLFilenameLayout&&) noexcept = default;

VKLFilenameLayout VKLFilenameLayout::make(const QString& name, const QFont& font,
                                          const QRectF& bounds, double radius, qsizetype tagCount)
{
    VKLFilenameLayout layout;
    layout.m_name = name;
    layout.m_bounds = bounds;
    layout.m_radius = radius;
    layout.m_dotReserve = VKLTagDotsPainter::reserve(tagCount);
    const QFontMetricsF metrics(font);
    layout.m_lineHeight = std::ceil(metrics.height());
    // The first line leaves room for the dots and both margins.
    if (layout.shape(font, bounds.width() - layout.m_dotReserve - 2 * radius))
        layout.layOutOneLine();
    else
        layout.layOutTwoLines(metrics);
    return layout;
}

VKLFilenameLayout VKLFilenameLayout::fitted(const QString& name, const QFont& font,
                                            QPointF topCentre, double radius, qsizetype tagCount,
                                            double maxWidth)
{
    VKLFilenameLayout layout;
    layout.m_name = name;
    layout.m_radius = radius;
    layout.m_dotReserve = VKLTagDotsPainter::reserve(tagCount);
    const QFontMetricsF metrics(font);
    layout.m_lineHeight = std::ceil(metrics.height());
    // Here maxWidth excludes the side margins. With maxWidth 100, reserve 20 and radius 5, the
    // first line may take 80, and a name that needs two lines gets bounds 110 wide.
    const bool fits = layout.shape(font, maxWidth - layout.m_dotReserve);
    const double textWidth = fits && layout.m_text->lineCount() > 0
                                 ? std::ceil(layout.m_text->lineAt(0).naturalTextWidth())
                                 : 0;
    const double width =
        fits ? textWidth + layout.m_dotReserve + 2 * radius : maxWidth + 2 * radius;
    const double height = fits ? layout.m_lineHeight : 2 * layout.m_lineHeight;
    layout.m_bounds = QRectF(topCentre.x() - width / 2, topCentre.y(), width, height);
    if (fits)
        layout.layOutOneLine();
    else
        layout.layOutTwoLines(metrics);
    return layout;
}

// Breaks the name into at most two lines in m_text and tells whether the first took all of it. An
// empty name counts as fitting, since 0 >= 0.
bool VKLFilenameLayout::shape(const QFont& font, double firstWidth)
{
    m_text = std::make_unique<QTextLayout>(m_name, font);
    // The shaped text is kept because paint() draws from this layout after endLayout().
    m_text->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setTextOption(option);
    m_text->beginLayout();
    QTextLine first = m_text->createLine();
    first.setLineWidth(std::max(1.0, firstWidth));
    // Both lines sit at the origin, since paint() gives each its own place.
    first.setPosition(QPointF());
    if (first.textLength() >= m_name.size()) {
        m_text->endLayout();
        return true;
    }
    QTextLine second = m_text->createLine();
    // Wide enough to take the whole rest on one line, so its full width can be measured;
    // layOutTwoLines() decides on eliding.
    second.setLineWidth(1e9);
    second.setPosition(QPointF());
    m_text->endLayout();
    return false;
}

void VKLFilenameLayout::layOutOneLine()
{
    const double width = m_text->lineCount() > 0 ? m_text->lineAt(0).naturalTextWidth() : 0;
    m_lines = {{m_bounds, m_name, width}};
    m_outline.addRoundedRect(m_bounds, m_radius, m_radius);
}

void VKLFilenameLayout::layOutTwoLines(const QFontMetricsF& metrics)
{
    const QTextLine first = m_text->lineAt(0);
    const QTextLine second = m_text->lineAt(1);
    const double width = m_bounds.width();
    const double secondRoom = std::max(1.0, width - 2 * m_radius);

    Line top{{}, m_name.left(first.textLength()), first.naturalTextWidth()};
    Line bottom{{}, m_name.mid(first.textLength()), second.naturalTextWidth()};
    if (bottom.textWidth > secondRoom) {
        // Only the string is shortened; m_text still holds the full second line, which is why
        // paint() needs m_truncated.
        bottom.text = metrics.elidedText(bottom.text, Qt::ElideMiddle, secondRoom);
        bottom.textWidth = metrics.horizontalAdvance(bottom.text);
        m_truncated = true;
    }
    const double topWidth = top.textWidth + m_dotReserve + 2 * m_radius;
    const double bottomWidth = bottom.textWidth + 2 * m_radius;
    const QPointF origin = m_bounds.topLeft();
    top.box = QRectF(origin.x() + (width - topWidth) / 2, origin.y(), topWidth, m_lineHeight);
    bottom.box = QRectF(origin.x() + (width - bottomWidth) / 2, origin.y() + m_lineHeight,
                        bottomWidth, m_lineHeight);

    // Lines of nearly the same width share one rounded rectangle; otherwise the background
    // steps from one line to the other.
    if (std::abs(topWidth - bottomWidth) <= 4 * m_radius) {
        // With radius 5, widths 90 and 105 differ by 15, under the limit of 20, so both lines get
        // one rectangle 105 wide.
        const QRectF& wider = topWidth > bottomWidth ? top.box : bottom.box;
        m_outline.addRoundedRect(QRectF(wider.x(), origin.y(), wider.width(), 2 * m_lineHeight),
                                 m_radius, m_radius);
    } else {
        m_outline = twoRectOutlinePath(top.box, bottom.box, m_radius);
    }
    m_lines = {top, bottom};
}

QSizeF VKLFilenameLayout::sizeHint(const QString& name, const QFont& font, double radius,
                                   qsizetype tagCount, double maxWidth)
{
    const QFontMetricsF metrics(font);
    const double lineHeight = std::ceil(metrics.height());
    double width =
        std::ceil(metrics.horizontalAdvance(name)) + VKLTagDotsPainter::reserve(tagCount);
    double height = lineHeight;
    // The margins come on top of maxWidth, as in fitted(): a name of 130 with maxWidth 100 and
    // radius 5 gives 110 by two lines.
    if (width > maxWidth) {
        width = maxWidth;
        height = 2 * lineHeight;
    }
    return QSizeF(width + 2 * radius, height);
}

bool VKLFilenameLayout::contains(QPointF point) const
{
    // Tests the line boxes rather than the outline, so the rounded corners count as inside.
    for (const Line& line : m_lines) {
        if (line.box.contains(point))
            return true;
    }
    return false;
}

QPointF VKLFilenameLayout::textOrigin(int index) const
{
    const Line& line = m_lines.at(index);
    // The first line's text is centred in what the dots leave of its box.
    const double centre = line.box.center().x() + (index == 0 ? m_dotReserve / 2 : 0);
    // In a two-line layout with text 60, reserve 20 and radius 5, the first box is 90 wide and its
    // text starts at 45 + 10 - 30 = 25, just past margin and dots.
    return QPointF(centre - line.textWidth / 2, line.box.top());
}

void VKLFilenameLayout::paint(QPainter& painter, const Look& look) const
{
    if (!isValid())
        return;
    if (look.selected) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(m_outline, look.selection);
        painter.restore();
    }
    if (!look.tagColors.isEmpty()) {
        // The room for the dots comes from the tagCount given at layout time, so the number of
        // colours passed here has to match it.
        const QRectF& first = m_lines.first().box;
        const QPointF origin(first.left() + m_radius,
                             first.top() + (first.height() - VKLTagDotsPainter::dotSize) / 2);
        VKLTagDotsPainter::paint(painter, origin, look.tagColors, look.ring);
    }
    painter.setPen(look.text);
    for (int i = 0; i < m_lines.size(); ++i) {
        const QPointF origin = textOrigin(i);
        if (i == 1 && m_truncated) {
            painter.setFont(m_text->font());
            // drawText() places the baseline, while QTextLine::draw() places the top left corner,
            // hence the added ascent.
            painter.drawText(origin + QPointF(0, QFontMetricsF(m_text->font()).ascent()),
                             m_lines.at(i).text);
        } else if (i < m_text->lineCount()) {
            m_text->lineAt(i).draw(&painter, origin);
        }
    }
}
