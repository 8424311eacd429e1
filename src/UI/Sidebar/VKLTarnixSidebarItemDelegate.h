#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

// Paints the sidebar's rows: group titles, and entries with their image, title and eject
// button, over the marks of the row: the current entry's grey fill, the drop target's fill and
// the ring of a row whose menu or name editor is open. Qt's selection highlight is never drawn.
// A click on the eject button is answered here (ejectClicked), so it neither selects nor opens.
class VKLTarnixSidebarItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 26;
    static constexpr int groupHeight = 28;
    static constexpr int iconSize = 18;
    static constexpr int ejectSize = 16;

    explicit VKLTarnixSidebarItemDelegate(QObject* parent = nullptr);

    // The row marks, kept by the outline.
    void setDropTarget(const QModelIndex& index) { m_dropTarget = index; }
    void setMenuRow(const QModelIndex& index) { m_menuRow = index; }
    void setHover(const QModelIndex& index, bool overEject);
    const QPersistentModelIndex& menuRow() const { return m_menuRow; }
    const QPersistentModelIndex& dropTarget() const { return m_dropTarget; }

    // Where a row's eject button is.
    static QRect ejectRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

Q_SIGNALS:
    void ejectClicked(const QModelIndex& index);

private:
    void paintGroup(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;
    void paintMarks(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;

    QPersistentModelIndex m_dropTarget;
    QPersistentModelIndex m_menuRow;
    QPersistentModelIndex m_hover;
    bool m_hoverOverEject = false;
};
