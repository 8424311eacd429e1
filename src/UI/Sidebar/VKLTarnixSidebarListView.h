#pragma once

#include <QTreeView>

class VKLSidebarDrops;
class VKLSidebarModel;
class VKLTarnixSidebarItemDelegate;

// The sidebar's outline: groups always expanded, no header, no branches, rows painted by
// VKLTarnixSidebarItemDelegate. It drags the pressed entry, tells the model which operations a
// drag over it allows, marks the row a drop would go into, and reports clicks on entries and
// context-menu requests to the sidebar.
class VKLTarnixSidebarListView : public QTreeView {
    Q_OBJECT
public:
    VKLTarnixSidebarListView(VKLSidebarModel& model, VKLSidebarDrops& drops,
                             QWidget* parent = nullptr);

    VKLTarnixSidebarItemDelegate* itemDelegate() const { return m_delegate; }
    VKLSidebarModel& sidebarModel() const { return m_model; }

    // Where a drop at a viewport point goes: onto a row (`onto`, with row -1 and that row as
    // parent), or into the gap before child `row` of `parent`, drawn as `line`. The top and
    // bottom edges of a row are gaps, and so is a whole row that takes no drops onto itself;
    // the gap just under an expanded group's title is before its first entry.
    struct DropSpot {
        int row = -1;
        QModelIndex parent;
        QModelIndex onto;
        QRect line;
    };
    DropSpot dropSpot(const QPoint& point) const;

Q_SIGNALS:
    void entryClicked(const QModelIndex& index);
    void menuRequested(const QModelIndex& index, const QPoint& globalPosition);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                 const QModelIndex& index) const override;

private:
    void judgeDrag(QDropEvent* event);
    void setDropMarks(const QModelIndex& onto, const QRect& line);

    VKLSidebarModel& m_model;
    VKLSidebarDrops& m_drops;
    VKLTarnixSidebarItemDelegate* m_delegate;
    QRect m_dropLine;
};
