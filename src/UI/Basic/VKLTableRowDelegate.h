#pragma once

#include <QStyledItemDelegate>

// Rows with a flat selection that never takes the emphasized (focused, accent-coloured) look:
// a selected row is filled with the unemphasized selection colour, half a point short of its
// top and bottom edges, whether or not its view has the focus. A view without selection draws
// none.
class VKLTableRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The unemphasized selection colour of a palette's look.
    static QColor selectionColor(const QPalette& palette);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
