#include "VKLSubTextItemDelegate.h"

#include "Extension/ColorContrast.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

// The colour the row is painted in: its own background, an alternate row's, or the list's.
QColor rowColor(const QStyleOptionViewItem& option)
{
    if (option.backgroundBrush.style() == Qt::SolidPattern)
        return option.backgroundBrush.color();
    return option.palette.color(option.features.testFlag(QStyleOptionViewItem::Alternate)
                                    ? QPalette::AlternateBase
                                    : QPalette::Base);
}

} // namespace

VKLSubTextItemDelegate::VKLSubTextItemDelegate(QObject* parent, int subTextRole)
    : QStyledItemDelegate(parent)
    , m_subTextRole(subTextRole)
{}

QFont VKLSubTextItemDelegate::subTextFont(const QFont& font)
{
    QFont small = font;
    small.setPointSizeF(std::max(1.0, font.pointSizeF() - 2));
    return small;
}

void VKLSubTextItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QString subText = index.data(m_subTextRole).toString();
    if (subText.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QFont small = subTextFont(option.font);
    const int subHeight = QFontMetrics(small).height();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The selection stands behind both lines (a style may fill only behind the item's text).
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        const QPalette::ColorGroup group =
            !option.state.testFlag(QStyle::State_Enabled)  ? QPalette::Disabled
            : !option.state.testFlag(QStyle::State_Active) ? QPalette::Inactive
                                                           : QPalette::Normal;
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    }
    // The item's own text in the upper part, its backdrop already drawn; the second line below.
    QStyleOptionViewItem upper = option;
    upper.rect.setBottom(option.rect.bottom() - subHeight);
    if (selected)
        upper.palette.setBrush(QPalette::Highlight, Qt::transparent);
    QStyledItemDelegate::paint(painter, upper, index);
    QRect lower = option.rect;
    lower.setTop(upper.rect.bottom() + 1);
    initStyleOption(&upper, index);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &upper, widget);
    lower.setLeft(text.left());
    lower.setRight(text.right());
    // A quieter colour than the item's own text, yet one that reads as text on the row: the
    // placeholder colour, moved as far from the row's colour as text needs (4.5:1; the dark
    // look's placeholder colour stands little more than 3:1 from its list).
    // On the selection the second line takes the selection's text colour, softened.
    QColor ink = legibleOn(option.palette.color(QPalette::PlaceholderText), rowColor(upper), 4.5);
    if (selected) {
        ink = option.palette.color(QPalette::HighlightedText);
        ink.setAlphaF(0.75);
    }
    painter->save();
    painter->setFont(small);
    painter->setPen(ink);
    painter->drawText(lower, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      QFontMetrics(small).elidedText(subText, Qt::ElideRight, lower.width()));
    painter->restore();
}

QSize VKLSubTextItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!index.data(m_subTextRole).toString().isEmpty())
        size.rheight() += QFontMetrics(subTextFont(option.font)).height();
    return size;
}
