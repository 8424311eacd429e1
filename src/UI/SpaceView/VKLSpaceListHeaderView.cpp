/*
 * Works out a section's natural size: a size hint from the model wins, otherwise the style
 * measures an option filled with the model's font, title and icon.
 */
#include "VKLSpaceListHeaderView.h"

#include <QIcon>
#include <QStyleOption>

VKLSpaceListHeaderView::VKLSpaceListHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As the tree view's own header is set up.
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize VKLSpaceListHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QAbstractItemModel* items = model();
    if (!items)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QVariant hint = items->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (hint.isValid())
        return hint.toSize();
    // The style may still change the font until the widget is polished, so this comes before
    // measuring.
    ensurePolished();
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant font = items->headerData(logicalIndex, orientation(), Qt::FontRole);
    option.fontMetrics =
        QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    option.text = items->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration = items->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = decoration.value<QIcon>();
    if (option.icon.isNull())
        option.icon = decoration.value<QPixmap>();
    // Room for the arrow is added to whichever section is measured, sorted or not, so a title
    // still fits once its column becomes the sorted one.
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
