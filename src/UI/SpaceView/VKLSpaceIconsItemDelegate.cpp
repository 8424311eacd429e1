/*
 * Lays out, paints and hit-tests a cell of the icons grid from the zoom level, the name's font
 * size and the data the model gives for the index. Painting and hit tests both go through
 * geometry(), imageRect() and nameLayout(), so a change of the layout reaches the drawing and the
 * clicks together. The brief line is the exception: paint() and hits() each work out its strip
 * below the last line of the name. The entries under an editor or a drop are kept as bare pointers
 * and only compared, never followed.
 */
#include "VKLSpaceIconsItemDelegate.h"

#include "Core/VKLPlaceholderImage.h"
#include "Services/Painting/VKLFilenameLayout.h"
#include "UI/SpaceView/VKLStatusBadgePainter.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {
constexpr double kNameRadius = 3;
constexpr double kBriefFontSize = 10;
} // namespace

VKLSpaceIconsItemDelegate::VKLSpaceIconsItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

VKLSpaceIconsItemDelegate::Geometry
VKLSpaceIconsItemDelegate::geometry(const QRectF& cell, const VKLSpaceIconsModel::Level& level)
{
    // The backdrop is larger than the icon by one corner radius, half of it on each side. With an
    // icon of 64, a radius of 8 and a cell 100 wide at the origin, the backdrop spans 14 to 86
    // across and 4 to 76 down, the icon box starts at 18 and 8, and the name starts at 78.
    const double side = level.iconSize + level.cornerRadius;
    const QRectF backdrop(cell.center().x() - side / 2, cell.top() + 4, side, side);
    const QRectF iconBox(backdrop.center().x() - level.iconSize / 2,
                         backdrop.center().y() - level.iconSize / 2, level.iconSize,
                         level.iconSize);
    return {backdrop, iconBox, QPointF(cell.center().x(), backdrop.bottom() + 2)};
}

QRectF VKLSpaceIconsItemDelegate::imageRect(const QSizeF& image, const QRectF& box)
{
    // An image without width or height has no proportions to keep, so the whole box stands for it.
    if (image.isEmpty())
        return box;
    // The longer side fills the box and small images grow too: 200 by 100 in a box of 64 becomes
    // 64 by 32, with 16 free above and below.
    const QSizeF fitted = image.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

QFont VKLSpaceIconsItemDelegate::nameFont(const QFont& base) const
{
    QFont font = base;
    font.setPointSizeF(m_fontSize);
    return font;
}

QImage VKLSpaceIconsItemDelegate::imageOf(const QModelIndex& index) const
{
    // Going through here for both painting and hits() keeps the clickable area in the proportions
    // of what is drawn, also for the placeholder.
    QImage image = index.data(Qt::DecorationRole).value<QImage>();
    return image.isNull() ? placeholderImage() : image;
}

VKLFilenameLayout VKLSpaceIconsItemDelegate::nameLayout(const QModelIndex& index,
                                                        const QRectF& cell, const QFont& font) const
{
    const auto& level = VKLSpaceIconsModel::level(m_level);
    const auto colors = index.data(VKLSpaceListModel::TagColorsRole).value<QList<QColor>>();
    return VKLFilenameLayout::fitted(index.data(Qt::DisplayRole).toString(), font,
                                     geometry(cell, level).nameTopCentre, kNameRadius,
                                     colors.size(), level.itemSize.width());
}

bool VKLSpaceIconsItemDelegate::hitsName(const QModelIndex& index, const QRectF& cell,
                                         const QPointF& point) const
{
    return nameLayout(index, cell, nameFont(QApplication::font())).contains(point);
}

bool VKLSpaceIconsItemDelegate::hits(const QModelIndex& index, const QRectF& cell,
                                     const QPointF& point) const
{
    const Geometry at = geometry(cell, VKLSpaceIconsModel::level(m_level));
    const QRectF image = imageRect(imageOf(index).size(), at.iconBox);
    if (image.contains(point))
        return true;
    const VKLFilenameLayout name = nameLayout(index, cell, nameFont(QApplication::font()));
    if (name.contains(point))
        return true;
    // The brief line counts across the whole width of the cell, not just where its text is drawn.
    const QString brief = index.data(VKLSpaceIconsModel::BriefInfoRole).toString();
    if (brief.isEmpty() || !name.isValid())
        return false;
    const double top = name.lines().back().box.bottom();
    return QRectF(cell.left(), top, cell.width(), kBriefFontSize * 1.6).contains(point);
}

bool VKLSpaceIconsItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                          const QStyleOptionViewItem& option,
                                          const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip &&
        !nameLayout(index, option.rect, nameFont(option.font)).isTruncated()) {
        // Accepting the event here keeps the base class from showing its tip, and hiding drops one
        // still up from another item.
        QToolTip::hideText();
        event->accept();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize VKLSpaceIconsItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return VKLSpaceIconsModel::level(m_level).itemSize.toSize();
}

void VKLSpaceIconsItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const auto& level = VKLSpaceIconsModel::level(m_level);
    const QRectF cell = option.rect;
    const Geometry at = geometry(cell, level);
    // With another kind of model there is no entry: the cell gets no badge, and its name is
    // painted regardless of an editor.
    const auto* model = qobject_cast<const VKLSpaceListModel*>(index.model());
    const VKLFileEntryPtr entry = model ? model->entryAt(index) : nullptr;
    const bool selected =
        (option.state & QStyle::State_Selected) || (entry && entry.get() == m_drop);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The opacity holds for everything up to restore(). A model without a value for this role
    // gives 0, which leaves the cell invisible.
    painter->setOpacity(index.data(VKLSpaceListModel::AlphaRole).toDouble());
    if (selected) {
        QColor backdrop = option.palette.color(QPalette::Text);
        backdrop.setAlphaF(0.1);
        painter->setPen(Qt::NoPen);
        painter->setBrush(backdrop);
        painter->drawRoundedRect(at.backdrop, level.cornerRadius, level.cornerRadius);
    }
    const QImage image = imageOf(index);
    painter->drawImage(imageRect(image.size(), at.iconBox), image);
    if (entry) {
        const auto badge = VKLStatusBadgePainter::badgeFor(*entry);
        const QRectF corner(at.backdrop.right() - 2 - VKLStatusBadgePainter::size,
                            at.backdrop.bottom() - 2 - VKLStatusBadgePainter::size,
                            VKLStatusBadgePainter::size, VKLStatusBadgePainter::size);
        VKLStatusBadgePainter::paint(*painter, corner, badge, option.palette);
    }

    // The brief line is skipped along with the name, since it is placed by the name's last line.
    if (!entry || entry.get() != m_editing) {
        const QFont font = nameFont(option.font);
        painter->setFont(font);
        const VKLFilenameLayout name = nameLayout(index, cell, font);
        VKLFilenameLayout::Look look;
        look.tagColors = index.data(VKLSpaceListModel::TagColorsRole).value<QList<QColor>>();
        look.selected = selected;
        // Either the item or the whole view having the focus gives the active highlight colour, so
        // a selection of several items changes colour as one.
        const bool focused =
            option.state & QStyle::State_HasFocus || (option.widget && option.widget->hasFocus());
        look.selection = option.palette.color(focused ? QPalette::Active : QPalette::Inactive,
                                              QPalette::Highlight);
        look.text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        look.ring = option.palette.color(QPalette::Base);
        name.paint(*painter, look);
        const QString brief = index.data(VKLSpaceIconsModel::BriefInfoRole).toString();
        if (!brief.isEmpty() && name.isValid()) {
            QFont small = option.font;
            small.setPointSizeF(kBriefFontSize);
            small.setWeight(QFont::Light);
            painter->setFont(small);
            painter->setPen(option.palette.color(QPalette::Link));
            // This strip, 16 high for a font size of 10, has to match the one in hits().
            const QRectF line(cell.left(), name.lines().back().box.bottom(), cell.width(),
                              kBriefFontSize * 1.6);
            painter->drawText(
                line, Qt::AlignHCenter | Qt::AlignTop,
                painter->fontMetrics().elidedText(brief, Qt::ElideMiddle, int(cell.width())));
        }
    }
    painter->restore();
}
