#pragma once

#include <QStyledItemDelegate>

// Paints one row of the task list: the item's icon, its text, a byte line, a bar and a stop
// button, with a separator below every row but the last. The stop button is painted too, and
// its clicks arrive through editorEvent as stopClicked.
class VKLTaskListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit VKLTaskListCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where a row's parts lie within the row's rectangle.
    static QRect iconRect(const QRect& row);
    static QRect stopButtonRect(const QRect& row);
    // Every row but the last ends with a separator line.
    static bool drawsSeparator(const QModelIndex& index);

Q_SIGNALS:
    void stopClicked(const QModelIndex& index);

private:
    void paintBar(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                  const QModelIndex& index) const;
};
