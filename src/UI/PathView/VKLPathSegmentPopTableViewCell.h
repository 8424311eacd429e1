#pragma once

#include <QStyledItemDelegate>

// Paints a pop-up row: the icon, the name (bold for the segment on the shown path), the
// bookmark and start-folder marks; a separator is a thin line.
class VKLPathSegmentPopTableViewCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Row height plus the 5 points of spacing; width of icon, name and marks.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QFont nameFont(bool current);
};
