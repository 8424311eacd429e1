#pragma once

#include <QStyledItemDelegate>

// Paints a row of the workspace chooser: the name, and its Command-digit shortcut at the right.
class VKLSpacesChooseCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
