#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QTextLayout;
class QFontMetricsF;

// The name under an icon: one centred line when it fits, else two, the second truncated in
// the middle; up to three tag dots before the first line; when selected, a rounded background
// hugging the lines. The icon view's delegate and the label widget both lay names out and
// paint them with this class.
//
// The corner radius is also the horizontal margin of each line's box. Coordinates are those
// of the bounds given (y grows downwards).
class VKLFilenameLayout {
public:
    struct Line {
        QRectF box;
        QString text;
        // The width of the text as drawn (truncated, for a truncated line).
        double textWidth = 0;
    };

    struct Look {
        QList<QColor> tagColors;
        bool selected = false;
        QColor selection;
        QColor text;
        // The rings around the dots: the background colour.
        QColor ring;
    };

    VKLFilenameLayout();
    ~VKLFilenameLayout();
    VKLFilenameLayout(VKLFilenameLayout&&) noexcept;
    VKLFilenameLayout& operator=(VKLFilenameLayout&&) noexcept;

    static VKLFilenameLayout make(const QString& name, const QFont& font, const QRectF& bounds,
                                  double radius, qsizetype tagCount);

    // The layout of a label at its asked-for size (see sizeHint), its top edge centred on
    // `topCentre`: what the icon view's delegate paints. Shapes the name once.
    static VKLFilenameLayout fitted(const QString& name, const QFont& font, QPointF topCentre,
                                    double radius, qsizetype tagCount, double maxWidth);

    // The size a label asks for: the name on one line with its dots, or two lines at
    // `maxWidth` when wider; margins added.
    static QSizeF sizeHint(const QString& name, const QFont& font, double radius,
                           qsizetype tagCount, double maxWidth);

    bool isValid() const { return !m_lines.isEmpty(); }
    const QString& name() const { return m_name; }
    const QRectF& bounds() const { return m_bounds; }
    // One or two boxes.
    const QList<Line>& lines() const { return m_lines; }
    const QPainterPath& outline() const { return m_outline; }
    // The second line had to be shortened: the whole name belongs in a tool tip.
    bool isTruncated() const { return m_truncated; }
    // Whether the point lies on a drawn line; clicks elsewhere belong to what lies behind.
    bool contains(QPointF point) const;

    void paint(QPainter& painter, const Look& look) const;

private:
    // Breaks the name for a first line of that width; true when it all fits.
    bool shape(const QFont& font, double firstWidth);
    void layOutOneLine();
    void layOutTwoLines(const QFontMetricsF& metrics);
    QPointF textOrigin(int line) const;

    QString m_name;
    QRectF m_bounds;
    double m_radius = 0;
    double m_dotReserve = 0;
    double m_lineHeight = 0;
    QList<Line> m_lines;
    QPainterPath m_outline;
    bool m_truncated = false;
    // The shaped text, drawn again without shaping it anew.
    std::unique_ptr<QTextLayout> m_text;
};
