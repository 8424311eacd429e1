#pragma once

#include <QStyledItemDelegate>

// Paints the checksum window's rows: a file row as icon and path, a digest row as the kind's
// name followed by a progress bar while it is computed and by the digest once known.
class VKLFileHashCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintFile(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
    void paintDigest(QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const;
};
