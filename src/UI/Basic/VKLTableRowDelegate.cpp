/*
 * Paints a selected row as a flat band, then lets the standard delegate draw the item over it with
 * selection and focus taken out of its state, so the style adds no highlight of its own.
 */
#include "VKLTableRowDelegate.h"

#include "Core/VKLAppearance.h"
#include "Core/VKLColors.h"

#include <QAbstractItemView>
#include <QPainter>

QColor VKLTableRowDelegate::selectionColor(const QPalette& palette)
{
    return colorFromHex(VKLAppearance::isDark(palette) ? QStringLiteral("464646")
                                                       : QStringLiteral("DCDCDC"));
}

void VKLTableRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without an item view to ask, a selected state is taken as it stands.
    const bool selects = !view || view->selectionMode() != QAbstractItemView::NoSelection;
    QStyleOptionViewItem plain = option;
    if (selects && option.state.testFlag(QStyle::State_Selected)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing); // the half points stay half covered
        // A row at y 10 that is 20 high is filled from 10.5 to 29.5.
        painter->fillRect(QRectF(option.rect).adjusted(0, 0.5, 0, -0.5),
                          selectionColor(option.palette));
        painter->restore();
    }
    // The item itself draws as unselected and unfocused: the fill above is the whole look.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
}
