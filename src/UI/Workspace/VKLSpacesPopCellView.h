#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class VKLTextField;

// Paints the rows of the workspace pop-over: the open-state dot, the name, the workspace's
// global shortcut and three small buttons (remove, open in a new window, open in a new tab)
// drawn at the opacity the list gives each row, so they fade in while the mouse is over it.
// Clicks on a shown button are the list's (VKLTarnixsPopTableView); they neither select nor
// edit. Names are edited in place in a VKLTextField that carries the row's name as its user
// data; ending the edit is reported (nameEditingEnded), the model is never written.
class VKLSpacesPopCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Button { remove, newWindow, newTab };

    static constexpr int rowHeight = 26;

    explicit VKLSpacesPopCellView(QObject* parent = nullptr);

    // The opacity of a row's buttons, 0 to 1; 0 when not set.
    std::function<double(const QModelIndex&)> buttonOpacity;

    static QRect buttonRect(const QRect& row, Button button);
    static QRect nameRect(const QRect& row);
    // Whether the row shows the button at all (a hidden button stays hidden whatever its
    // opacity).
    static bool showsButton(const QModelIndex& index, Button button);
    // The shown button of the row at a point of the row, if any.
    static std::optional<Button> buttonAt(const QModelIndex& index, const QRect& row,
                                          const QPoint& point);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

Q_SIGNALS:
    void nameEditingEnded(VKLTextField* field) const;

private:
    void paintButton(QPainter& painter, const QRect& rect, Button button,
                     const QPalette& palette) const;
};
