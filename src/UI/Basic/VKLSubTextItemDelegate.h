#pragma once

#include <QStyledItemDelegate>

// Cells with a second, smaller line of text under the item's own: the text of `subTextRole`,
// in the placeholder colour, made to read as text on the row. Items without one draw as usual.
class VKLSubTextItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int defaultSubTextRole = Qt::UserRole + 100;

    explicit VKLSubTextItemDelegate(QObject* parent = nullptr,
                                    int subTextRole = defaultSubTextRole);

    int subTextRole() const { return m_subTextRole; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static QFont subTextFont(const QFont& font);

    int m_subTextRole;
};
