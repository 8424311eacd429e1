#pragma once

#include <QStyledItemDelegate>

// A row of the quick-launcher table: the launcher's icon, its name with its kind on the right,
// the command below, then its files one a line and its arguments on one line, each under a
// small caption and only when it has any.
class VKLQuickLauncherRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
