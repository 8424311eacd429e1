#include "VKLSubTextItemDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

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
    // The item's own text in the upper part, the second line below it.
    QStyleOptionViewItem upper = option;
    upper.rect.setBottom(option.rect.bottom() - subHeight);
    QStyledItemDelegate::paint(painter, upper, index);
    QRect lower = option.rect;
    lower.setTop(upper.rect.bottom() + 1);
    initStyleOption(&upper, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &upper, widget);
    lower.setLeft(text.left());
    lower.setRight(text.right());
    painter->save();
    painter->setFont(small);
    painter->setPen(option.palette.color(QPalette::PlaceholderText));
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
