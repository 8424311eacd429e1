#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <optional>

class QPainter;

// One token of a token field: a capsule in the token's backdrop colour around its title.
// Sizes, outline, colours and painting, apart from the text field that holds the tokens.
namespace VKLTokenGeometry {

inline constexpr double titleMargin = 0.0;
inline constexpr double lineMargin = 0.5;
inline constexpr double tokenMargin = 1.0;

enum class DrawingMode { normal, highlighted, selected };

// Bits of the join style: the selection goes on to the left or to the right of the token.
enum JoinBit { joinLeft = 1, joinRight = 2 };

// The token's size for a title of that size: the title's height is added to its width for the
// round ends; both are taken up to whole points.
QSizeF cellSize(QSizeF titleSize);
// Where the title goes in a token of these bounds: clear of the round ends.
QRectF titleRect(const QRectF& bounds);
// The capsule outline; a joined end is square and reaches the bounds' edge.
QPainterPath tokenPath(const QRectF& bounds, int joinStyle);

// A selected token is drawn as selected only while its window is active; otherwise every token
// is drawn at rest.
DrawingMode drawingMode(bool highlighted, bool selected, bool windowActive);
// Join bits of the token at `index` inside the selection [start, end), when joining is on.
int joinStyle(int index, int selectionStart, int selectionEnd, bool joinSelected);

// At rest the backdrop shows at half opacity, highlighted or selected as it is.
std::optional<QColor> fillColor(const std::optional<QColor>& backdrop, DrawingMode mode);

struct Paint {
    QString title;
    QFont font;
    std::optional<QColor> backdrop;
    // 0 reads as 1.
    double titleAlpha = 1.0;
    DrawingMode mode = DrawingMode::normal;
    int joinStyle = 0;
    QColor textColor;
    QColor selectedTextColor;
};

// Paints the token in its frame: the capsule (filled, its edge once more in the same colour),
// then the title truncated at its end.
void paint(QPainter& painter, const QRectF& frame, const Paint& token);

} // namespace VKLTokenGeometry
