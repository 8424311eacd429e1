/*
 * Looks up why a folder is marked and paints the lock. reason() keeps an unmarked folder (no
 * value) apart from one marked with an empty text. paint() is static and reads no marks, so the
 * caller decides which rows get a lock.
 */
#include "VKLRefusedFolderMarks.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRect>

namespace {

constexpr int kEdge = 12;

// Drawn when the icon theme has no lock: a shackle over a body, in the text colour.
void paintDrawnLock(QPainter& painter, const QRect& box, const QColor& colour)
{
    // The pen, brush and antialiasing set below would otherwise leak into what the caller paints
    // next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // In a box of 12 the body is 9 wide and 6.1 high, starting 5.4 down and ending at 11.5, half a
    // pixel inside the box.
    const QRectF body(box.left() + 1.5, box.top() + box.height() * 0.45, box.width() - 3,
                      box.height() * 0.55 - 0.5);
    QPen pen(colour, 1.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal shackleWidth = body.width() * 0.6;
    const QRectF shackle(body.center().x() - shackleWidth / 2, box.top() + 1, shackleWidth,
                         body.top() - box.top() + 2);
    QPainterPath arc;
    arc.moveTo(shackle.left(), body.top());
    arc.lineTo(shackle.left(), shackle.top() + shackleWidth / 2);
    // Starts at the left (180 degrees) and sweeps clockwise over the top to the right side, where
    // the second leg goes down.
    arc.arcTo(QRectF(shackle.left(), shackle.top(), shackleWidth, shackleWidth), 180, -180);
    arc.lineTo(shackle.right(), body.top());
    painter.drawPath(arc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(body, 1.5, 1.5);
    painter.restore();
}

} // namespace

std::optional<QString> VKLRefusedFolderMarks::reason(const QString& folder) const
{
    const auto found = m_reasons.constFind(folder);
    return found != m_reasons.cend() ? std::optional<QString>(*found) : std::nullopt;
}

void VKLRefusedFolderMarks::paint(QPainter& painter, const QRect& area, const QPalette& palette)
{
    QRect box(0, 0, kEdge, kEdge);
    box.moveCenter(area.center());
    const QIcon lock = QIcon::fromTheme(QStringLiteral("object-locked"));
    if (!lock.isNull())
        lock.paint(&painter, box);
    else
        paintDrawnLock(painter, box, palette.color(QPalette::Text));
}
