/*
 * Draws one chooser row straight from the model's roles: a hover tint, the shortcut in a fixed
 * column at the right, then the name in what is left. The name is laid out last because its width
 * depends on the shortcut column.
 */
#include "VKLSpacesChooseCellView.h"

#include "Workspace/VKLWorkspaceChooserRules.h"
#include "Workspace/VKLWorkspaceListModel.h"

#include <QPainter>

namespace {

constexpr int margin = 12;

} // namespace

void VKLSpacesChooseCellView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    painter->save();
    const QRect row = option.rect;
    if (option.state.testFlag(QStyle::State_MouseOver)) {
        QColor fill = option.palette.color(QPalette::Highlight);
        fill.setAlphaF(0.25);
        painter->fillRect(row, fill);
    }
    const QString shortcut = index.data(VKLWorkspaceListModel::ChooserShortcutRole).toString();
    // Measured for 9 and not for this row's own shortcut, so the column is equally wide in rows
    // with another shortcut or none.
    const int shortcutWidth =
        option.fontMetrics.horizontalAdvance(VKLWorkspaceChooserRules::shortcutText(9));
    QColor secondary = option.palette.color(QPalette::WindowText);
    secondary.setAlphaF(0.5);
    // QRect::right() is the last pixel inside, hence the + 1: in a row 0 to 199 with a 20 pixel
    // shortcut, the label covers 168 to 187 and 12 pixels stay free.
    const QRect label(row.right() - margin - shortcutWidth + 1, row.top(), shortcutWidth,
                      row.height());
    painter->setPen(secondary);
    painter->drawText(label, Qt::AlignRight | Qt::AlignVCenter, shortcut);
    const QRect name(row.left() + margin, row.top(), label.left() - 8 - row.left() - margin,
                     row.height());
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->drawText(
        name, Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, name.width()));
    painter->restore();
}

QSize VKLSpacesChooseCellView::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex&) const
{
    return {option.rect.width() > 0 ? option.rect.width() : 200,
            VKLWorkspaceChooserRules::rowHeight};
}
