/*
 * Turns a file entry into a small badge value and paints that value into a rectangle. badgeFor
 * chooses the badge, and paint then adapts the palette to a selected row, fits a square box into
 * the rectangle and hands it to the ring or the cloud drawing. Finished rings are kept in the
 * application-wide QPixmapCache, while cloud arrows are stroked again at each paint. Painting a
 * ring therefore belongs on the main thread, like other uses of that cache.
 */
#include "VKLStatusBadgePainter.h"

#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLRunningTargets.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>

double VKLStatusBadgePainter::Badge::fraction() const
{
    // A total of 0 is divided as 1. With total 200, a current of 50 gives 0.25, and a current of
    // 300 is held at 1.0.
    const double whole = total == 0 ? 1.0 : double(total);
    return std::clamp(double(current) / whole, 0.0, 1.0);
}

bool VKLStatusBadgePainter::Badge::applyProgress(const QString& path, const QVariantMap& info)
{
    if (info.value(QStringLiteral("path")).toString() != path)
        return false;
    const QVariant totalValue = info.value(QStringLiteral("total"));
    const QVariant currentValue = info.value(QStringLiteral("current"));
    // The stored type must match exactly: a count held as a plain int is refused, not converted.
    // Both counts are checked before either field is written, so a refused report cannot leave the
    // badge half updated.
    if (totalValue.typeId() != QMetaType::ULongLong ||
        currentValue.typeId() != QMetaType::ULongLong)
        return false;
    total = std::max<quint64>(totalValue.toULongLong(), 1);
    current = currentValue.toULongLong();
    return true;
}

namespace {

std::optional<VKLStatusBadgePainter::Badge> runningCopyBadge(const QString& path)
{
    const auto item = VKLRunningTargets::shared().writingTo(path);
    if (!item)
        return std::nullopt;
    // The sizes are summed again at each call. An item made up of empty files sums to 0, which is
    // raised to 1 below.
    quint64 total = 0;
    for (const VKLFileCopyItem& copy : *item->copyItems())
        total += copy.size;
    VKLStatusBadgePainter::Badge badge;
    badge.kind = VKLStatusBadgePainter::Badge::Kind::copying;
    badge.total = std::max<quint64>(total, 1);
    badge.current = item->currentSize;
    return badge;
}

void drawRing(QPainter& painter, const QRectF& box, int degrees, const QColor& accent,
              const QColor& track)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(track, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box);
    painter.setPen(QPen(accent, 2, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The start
    // of 90 * 16 is the top of the ring and the negative span runs clockwise, so 90 degrees of
    // progress ends at three o'clock.
    painter.drawArc(box, 90 * 16, -degrees * 16);
}

// A ring is stroked with antialiasing, which cost a paint of a pane full of rows being copied
// into about a third of its rows' time; the rings differ only in a whole degree of progress and
// their colours, so each is drawn once and then copied.
void paintRing(QPainter& painter, const QRectF& box, double fraction, const QPalette& palette)
{
    const QColor accent = palette.color(QPalette::Highlight);
    QColor track = palette.color(QPalette::Text);
    track.setAlphaF(0.2);
    // The fraction is cut down to a whole degree: 0.5 gives 180, and 0.999 gives 359, so the ring
    // closes only when the copy has reached its total.
    const int degrees = std::clamp(int(fraction * 360), 0, 360);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // The ring's pen reaches a pixel outside its box.
    const QRectF drawn = box.adjusted(-1, -1, 1, 1);
    // The key has to name everything that changes the ring's pixels. A new input to drawRing must
    // be added here too, or a ring cached for other values would be shown.
    const QString key = QStringLiteral("tarnix-ring:%1:%2:%3:%4x%5@%6")
                            .arg(degrees)
                            .arg(accent.rgba())
                            .arg(track.rgba())
                            .arg(drawn.width())
                            .arg(drawn.height())
                            .arg(ratio);
    QPixmap ring;
    if (!QPixmapCache::find(key, &ring)) {
        // The pixmap is sized in device pixels: a box of 12 gives a drawn size of 14, which at a
        // ratio of 2 makes 28 by 28 pixels.
        ring = QPixmap((drawn.size() * ratio).toSize());
        ring.setDevicePixelRatio(ratio);
        ring.fill(Qt::transparent);
        QPainter onRing(&ring);
        drawRing(onRing, QRectF(QPointF(1, 1), box.size()), degrees, accent, track);
        // Painting ends before the pixmap goes into the cache, so what is stored is the finished
        // ring.
        onRing.end();
        QPixmapCache::insert(key, ring);
    }
    // The local pixmap is drawn, so the ring appears even if the cache did not keep it.
    painter.drawPixmap(drawn.topLeft(), ring);
}

void paintCloudArrow(QPainter& painter, const QRectF& box, bool up, const QPalette& palette)
{
    const QColor ink = palette.color(QPalette::Text);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    QPainterPath cloud;
    const QRectF base(box.left(), box.top() + box.height() * 0.35, box.width(), box.height() * 0.5);
    cloud.addRoundedRect(base, base.height() / 2, base.height() / 2);
    cloud.addEllipse(QRectF(box.left() + box.width() * 0.25, box.top() + box.height() * 0.12,
                            box.width() * 0.5, box.height() * 0.5));
    // The body and the bump on top overlap; simplified() merges them into one outline, so no inner
    // edges are stroked through the cloud.
    painter.drawPath(cloud.simplified());
    const double x = box.center().x();
    const double top = box.top() + box.height() * 0.4;
    const double bottom = box.bottom() - box.height() * 0.2;
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    const double tip = up ? top : bottom;
    // The y axis grows downwards, so the barbs of an up arrow lie below its tip (+2.5) and those
    // of a down arrow above it (-2.5).
    const double back = up ? 2.5 : -2.5;
    painter.drawLine(QPointF(x, tip), QPointF(x - 2.5, tip + back));
    painter.drawLine(QPointF(x, tip), QPointF(x + 2.5, tip + back));
}

} // namespace

VKLStatusBadgePainter::Badge VKLStatusBadgePainter::badgeFor(const VKLFileEntry& entry)
{
    // Only a row marked as being copied into looks for its item: the other rows of a big
    // folder would otherwise keep the index of every running item being made again.
    if (entry.sourcePath()) {
        // A marked row for which no running item is found falls through to its cloud state.
        if (auto copying = runningCopyBadge(entry.path()))
            return *copying;
    }
    if (!entry.isUbiquitous)
        return {};
    return badgeForState(entry.ubiquitousState);
}

VKLStatusBadgePainter::Badge VKLStatusBadgePainter::badgeForState(VKLFileUbiquitousState state)
{
    Badge badge;
    switch (state) {
    case VKLFileUbiquitousState::need_upload:
    case VKLFileUbiquitousState::uploading:
        badge.kind = Badge::Kind::upload;
        break;
    case VKLFileUbiquitousState::need_download:
        badge.kind = Badge::Kind::download;
        break;
    case VKLFileUbiquitousState::downloading:
        badge.kind = Badge::Kind::downloading;
        break;
    case VKLFileUbiquitousState::conflict:
    // Neither of these states shows a badge. Leaving out a default label lets compiler warnings
    // point at a state added later.
    case VKLFileUbiquitousState::synced:
        break;
    }
    return badge;
}

QPalette VKLStatusBadgePainter::paletteFor(const QPalette& palette, bool selected)
{
    if (!selected)
        return palette;
    QPalette onSelection = palette;
    const QColor ink = palette.color(QPalette::HighlightedText);
    onSelection.setColor(QPalette::Highlight, ink);
    // The ring's track is made from this colour at an alpha of 0.2, so on a selection the track
    // and the arc differ by opacity alone.
    onSelection.setColor(QPalette::Text, ink);
    return onSelection;
}

void VKLStatusBadgePainter::paint(QPainter& painter, const QRectF& rect, const Badge& badge,
                                  const QPalette& shown, bool selected)
{
    if (!badge.isShown())
        return;
    const QPalette palette = paletteFor(shown, selected);
    // The drawing helpers change the pen, the brush and the render hints, so the caller's painter
    // state is put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // For a rectangle centred on (50, 10), the 16 pixel square starts at (42, 2) and the inset box
    // at (44, 4), 12 pixels wide. The inset leaves room for the ring's pen.
    const QRectF box = QRectF(0, 0, size, size)
                           .translated(rect.center() - QPointF(size / 2, size / 2))
                           .adjusted(2, 2, -2, -2);
    switch (badge.kind) {
    case Badge::Kind::copying:
        paintRing(painter, box, badge.fraction(), palette);
        break;
    case Badge::Kind::downloading:
        // This state is drawn without reading the counts, as a fixed quarter of the ring.
        paintRing(painter, box, 0.25, palette);
        break;
    case Badge::Kind::upload:
    case Badge::Kind::download:
        paintCloudArrow(painter, box, badge.kind == Badge::Kind::upload, palette);
        break;
    case Badge::Kind::none:
        break;
    }
    painter.restore();
}

QRectF VKLStatusBadgePainter::rectIn(const QRectF& cell)
{
    // For a cell whose right edge is at 200, the badge spans 180 to 196 and leaves the trailing 4
    // pixels free.
    return QRectF(cell.right() - trailing - size, cell.center().y() - size / 2, size, size);
}
