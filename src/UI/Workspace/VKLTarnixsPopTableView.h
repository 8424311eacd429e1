#pragma once

#include "UI/Workspace/VKLSpacesPopCellView.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QHash>
#include <QListView>
#include <QPersistentModelIndex>
#include <functional>

class QVariantAnimation;

// The list of the workspace pop-over. Rows are painted by VKLSpacesPopCellView; the row under
// the mouse fades its buttons in over 0.2 s, and out again when the mouse leaves it (also when
// the rows move under a resting mouse, the list scrolls, hides or shows). A click on a shown
// button is reported (buttonClicked) without touching the selection. Its context menu is
// built for the selected rows; every item reports its tag to `menuHandler`.
class VKLTarnixsPopTableView : public QListView {
    Q_OBJECT
public:
    static constexpr int fadeMilliseconds = 200;

    explicit VKLTarnixsPopTableView(QWidget* parent = nullptr);
    ~VKLTarnixsPopTableView() override;

    VKLSpacesPopCellView* cellView() const { return m_cellView; }

    // True offers "Show in Tab" and "Show in Window", false offers "Show".
    bool multiTypeShow() const { return m_multiTypeShow; }
    void setMultiTypeShow(bool on) { m_multiTypeShow = on; }
    // What a menu item does: it is called with the item's tag.
    std::function<void(int tag)> menuHandler;

    // The context menu for a click at `position` (viewport coordinates): an unselected row
    // under it becomes the whole selection first; a selected row keeps the selection.
    VKLMenuDescription menuDescription(const QPoint& position);

    // The opacity of the row's buttons now.
    double buttonOpacity(const QModelIndex& index) const;
    // The row whose buttons show, or fade in (invalid: none).
    QModelIndex hoveredRow() const { return m_hovered; }
    // Follows the mouse anew, wherever it rests now.
    void updateHoverFromCursor();

    void setModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    void buttonClicked(int row, VKLSpacesPopCellView::Button button);
    // A double click anywhere in the list, on a row or below the last one.
    void doubleClickedAnywhere();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    std::optional<VKLSpacesPopCellView::Button> buttonAt(const QPoint& position) const;
    void setHovered(const QModelIndex& index);
    void fade(const QString& name, double to);

    VKLSpacesPopCellView* m_cellView;
    bool m_multiTypeShow = true;
    QPersistentModelIndex m_hovered;
    // Button opacities and running fades by workspace name (rows move, names stay).
    QHash<QString, double> m_opacity;
    QHash<QString, QVariantAnimation*> m_fades;
    QPersistentModelIndex m_pressedButtonRow;
    std::optional<VKLSpacesPopCellView::Button> m_pressedButton;
};
