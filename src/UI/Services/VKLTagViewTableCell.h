#pragma once

#include <QStyledItemDelegate>

class VKLTagAssignment;

// A row of the tag editor's list: the tag's colour as a small disc (a grey ring for a tag
// without colour), then its name.
class VKLTagViewTableCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int discSize = 10;

    VKLTagViewTableCell(const VKLTagAssignment& assignment, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const VKLTagAssignment& m_assignment;
};
