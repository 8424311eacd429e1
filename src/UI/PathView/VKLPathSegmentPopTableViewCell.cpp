/*
 * Measures and paints the rows from the model's roles. sizeHint() and paint() share the metrics
 * and nameFont(), so a row given its hinted width shows its whole name. Painting works inwards
 * from both ends: the icon on the left, the marks from the right edge, then the name in what is
 * left between them.
 */
#include "VKLPathSegmentPopTableViewCell.h"

#include "Core/VKLConf.h"
#include "PathView/VKLPathPopupGeometry.h"
#include "PathView/VKLPathSegmentPopModel.h"
#include "Services/VKLFileTagManager.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int iconSize = 16;
constexpr int padding = 6;
constexpr int markSize = 10;

// A tag row looks its icon up by its path without the first four characters; a null image falls
// through to the folder icon, which is made once and then kept.
QIcon rowIcon(const QModelIndex& index)
{
    if (index.data(VKLPathSegmentPopModel::TagRole).toBool()) {
        const QString path = index.data(VKLPathSegmentPopModel::PathRole).toString();
        const QImage dot = VKLFileTagManager::shared().icon(path.mid(4));
        if (!dot.isNull())
            return QIcon(QPixmap::fromImage(dot));
    }
    static const QIcon folder = QIcon::fromTheme(
        QStringLiteral("folder"), QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    return folder;
}

// Each mark takes 10 + 4 = 14, both take 28. This has to match the step drawMark() makes in
// paint(), or names would be cut or leave a gap.
int marksWidth(const QModelIndex& index)
{
    int width = 0;
    if (index.data(VKLPathSegmentPopModel::FavoriteRole).toBool())
        width += markSize + 4;
    if (index.data(VKLPathSegmentPopModel::StartPathRole).toBool())
        width += markSize + 4;
    return width;
}

} // namespace

QFont VKLPathSegmentPopTableViewCell::nameFont(bool current)
{
    QFont font = VKLConf::pathFont();
    font.setBold(current);
    return font;
}

QSize VKLPathSegmentPopTableViewCell::sizeHint(const QStyleOptionViewItem&,
                                               const QModelIndex& index) const
{
    if (index.data(VKLPathSegmentPopModel::SeparatorRole).toBool())
        return {0, VKLPathPopupGeometry::separatorHeight + VKLPathPopupGeometry::rowSpacing};
    const QFontMetrics metrics(nameFont(index.data(VKLPathSegmentPopModel::CurrentRole).toBool()));
    // A name 100 wide with both marks gives 6 + 16 + 6 + 100 + 28 + 6 = 162. In a row that wide,
    // paint() arrives at exactly 100 for the name again.
    const int width = padding + iconSize + padding +
                      metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
                      marksWidth(index) + padding;
    return {width, VKLPathPopupGeometry::rowHeight + VKLPathPopupGeometry::rowSpacing};
}

void VKLPathSegmentPopTableViewCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    // Both ways out, the separator's early return included, must restore the painter, as the view
    // goes on using it for other rows.
    painter->save();
    const QRect box = option.rect;
    const QPalette& palette = option.palette;
    if (index.data(VKLPathSegmentPopModel::SeparatorRole).toBool()) {
        painter->fillRect(QRect(box.left() + padding, box.center().y(), box.width() - 2 * padding,
                                VKLPathPopupGeometry::separatorHeight),
                          palette.color(QPalette::Mid));
        painter->restore();
        return;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected)
        painter->fillRect(box.adjusted(2, 0, -2, 0), palette.color(QPalette::Highlight));
    const QRect iconRect(box.left() + padding, box.center().y() - iconSize / 2, iconSize, iconSize);
    rowIcon(index).paint(painter, iconRect);
    // The right end of the free room. Each mark drawn moves it left by 14, so a lone start-folder
    // mark sits at the edge and does not leave a hole where the favourite mark would be.
    int right = box.right() - padding;
    const auto drawMark = [&](const QColor& colour) {
        const QRect mark(right - markSize, box.center().y() - markSize / 2, markSize, markSize);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawEllipse(mark);
        right -= markSize + 4;
    };
    if (index.data(VKLPathSegmentPopModel::FavoriteRole).toBool()) {
        QColor star(0xF5, 0xB7, 0x00);
        star.setAlphaF(0.8);
        drawMark(star);
    }
    if (index.data(VKLPathSegmentPopModel::StartPathRole).toBool())
        drawMark(palette.color(QPalette::Link));
    painter->setFont(nameFont(index.data(VKLPathSegmentPopModel::CurrentRole).toBool()));
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect(iconRect.right() + padding, box.top(), right - iconRect.right() - padding,
                         box.height());
    // Measured with the painter's font, which has to be set by now: a bold name elided by regular
    // metrics would run past its room.
    const QString name = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, name);
    painter->restore();
}
