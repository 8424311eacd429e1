/*
 * Draws the rows of a list by hand and turns mouse events on the painted stop button into a
 * signal. Static helpers work out a part's place from the row rectangle, and painting and hit
 * testing use the same one for the button, so the picture and the clickable area can't drift
 * apart. Painting runs downwards: the bar takes its position from the title, and the byte line
 * from the bar. The bar goes through the application-wide pixmap cache, under a key built from
 * what shapes its look.
 */
#include "VKLTaskListCellDelegate.h"

#include "Operations/VKLTaskListModel.h"
#include "Operations/VKLTaskListTexts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace {

constexpr int margin = 12;
constexpr int iconSide = 36;
constexpr int stopSide = 22;
constexpr int gap = 10;

QRect textArea(const QRect& row)
{
    // In a row 360 wide that starts at 0, the text starts at 12 + 36 + 10 = 58 and ends before 326
    // - 10 = 316, so it is 258 wide.
    const int left = row.left() + margin + iconSide + gap;
    const int right = VKLTaskListCellDelegate::stopButtonRect(row).left() - gap;
    return QRect(left, row.top(), right - left, row.height());
}

QFont smallFont(const QFont& base)
{
    QFont font = base;
    // A 10 point base gives 8.5; a 7 point one would give 5.95 and is held at 6.
    font.setPointSizeF(std::max(6.0, base.pointSizeF() * 0.85));
    return font;
}

// The progress of a bar `width` pixels wide, to its nearest whole pixel of fill: bars that
// differ by less look the same and share one drawing.
int filledProgress(int progress, int width)
{
    // Without a width the last line would divide by zero.
    if (width <= 0)
        return progress;
    const int range = VKLTaskListTexts::barRange;
    // Adding half the range before dividing rounds to the nearest pixel, and 64 bits make room for
    // the product. Were the range 1000 and the bar 100 wide, 234 would give 23 pixels and come
    // back as 230, the same as 232.
    const qint64 pixels = (qint64(progress) * width + range / 2) / range;
    return int(pixels * range / width);
}

QIcon stopIcon()
{
    static const QIcon icon =
        QIcon::fromTheme(QStringLiteral("process-stop"),
                         QApplication::style()->standardIcon(QStyle::SP_BrowserStop));
    return icon;
}

} // namespace

VKLTaskListCellDelegate::VKLTaskListCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

QRect VKLTaskListCellDelegate::iconRect(const QRect& row)
{
    return QRect(row.left() + margin, row.top() + (row.height() - iconSide) / 2, iconSide,
                 iconSide);
}

QRect VKLTaskListCellDelegate::stopButtonRect(const QRect& row)
{
    // QRect::right() is the last pixel inside, hence the + 1: a 360 by 62 row at the origin puts
    // the button at 326, 20.
    return QRect(row.right() + 1 - margin - stopSide, row.top() + (row.height() - stopSide) / 2,
                 stopSide, stopSide);
}

bool VKLTaskListCellDelegate::drawsSeparator(const QModelIndex& index)
{
    return index.isValid() && index.row() < index.model()->rowCount(index.parent()) - 1;
}

QSize VKLTaskListCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex&) const
{
    // 300 stands in while the option carries no width; the height is the same for every row, which
    // the list's uniform item sizes rely on.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 300, VKLTaskListTexts::rowHeight);
}

void VKLTaskListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const QImage icon = index.data(Qt::DecorationRole).value<QImage>();
    if (!icon.isNull()) {
        const QRect place = iconRect(row);
        // Fitted with its proportions kept, then centred: a 100 by 50 image becomes 36 by 18 and
        // sits 9 pixels down.
        const QSize fitted = icon.size().scaled(place.size(), Qt::KeepAspectRatio);
        painter->drawImage(QRect(place.topLeft() + QPoint((place.width() - fitted.width()) / 2,
                                                          (place.height() - fitted.height()) / 2),
                                 fitted),
                           icon);
    }

    const QRect text = textArea(row);
    const QFontMetrics titleMetrics(option.font);
    const QRect titleRect(text.left(), row.top() + 7, text.width(), titleMetrics.height());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, titleRect.width()));

    // bottom() is the title's last pixel, so + 5 leaves four empty pixels above the bar.
    const QRect barRect(text.left(), titleRect.bottom() + 5, text.width(), 8);
    paintBar(painter, option, barRect, index);

    const QFont small = smallFont(option.font);
    const QFontMetrics smallMetrics(small);
    painter->setFont(small);
    painter->setPen(option.palette.color(QPalette::PlaceholderText));
    const QRect bytesRect(text.left(), barRect.bottom() + 4, text.width(), smallMetrics.height());
    painter->drawText(bytesRect, Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(index.data(VKLTaskListModel::ByteLineRole).toString(),
                                              Qt::ElideRight, bytesRect.width()));

    // The icon is drawn in 16 pixels inside the 22 pixel square that takes the clicks.
    stopIcon().paint(painter, stopButtonRect(row).adjusted(3, 3, -3, -3));

    if (drawsSeparator(index)) {
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(text.left(), row.bottom(), row.right() - margin, row.bottom());
    }
    painter->restore();
}

void VKLTaskListCellDelegate::paintBar(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QRect& rect, const QModelIndex& index) const
{
    const quint64 maximum = index.data(VKLTaskListModel::ProgressMaximumRole).toULongLong();
    const quint64 value = index.data(VKLTaskListModel::ProgressValueRole).toULongLong();
    QStyleOptionProgressBar bar;
    // At the origin, because the bar is drawn into a pixmap of its own and placed in the row at
    // the end.
    bar.rect = QRect(QPoint(0, 0), rect.size());
    bar.palette = option.palette;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    bar.minimum = 0;
    bar.maximum = VKLTaskListTexts::barRange;
    bar.progress = filledProgress(VKLTaskListTexts::barValue(value, maximum), rect.width());
    bar.textVisible = false;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // The style's bar is drawn once for each size, filled width and palette, then copied: the
    // list of a big copy paints its rows again after every few items' ends, and the style's
    // gradients and rounded frames were the most of the main thread's work in that paint.
    const QString key = QStringLiteral("tarnix-task-bar:%1:%2x%3:%4:%5:%6")
                            .arg(quintptr(style))
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(bar.progress)
                            .arg(option.palette.cacheKey())
                            .arg(ratio);
    QPixmap image;
    if (!QPixmapCache::find(key, &image)) {
        // Sized in device pixels: at ratio 2 a 258 by 8 bar gets a 516 by 16 pixmap. Setting the
        // ratio before drawing lets the style go on working in logical coordinates.
        image = QPixmap(rect.size() * ratio);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter drawing(&image);
        style->drawControl(QStyle::CE_ProgressBar, &bar, &drawing, widget);
        // The painter has to let go of the pixmap before the cache takes a copy that shares its
        // data.
        drawing.end();
        QPixmapCache::insert(key, image);
    }
    painter->drawPixmap(rect.topLeft(), image);
}

bool VKLTaskListCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                          const QStyleOptionViewItem& option,
                                          const QModelIndex& index)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton ||
        !stopButtonRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    // A press or double click on the button is consumed without a signal; the release sends it.
    if (type == QEvent::MouseButtonRelease)
        Q_EMIT stopClicked(index);
    return true;
}
