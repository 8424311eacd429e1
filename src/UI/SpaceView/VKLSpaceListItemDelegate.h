#pragma once

#include <QDateTime>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class VKLSpaceListModel;

// Paints every cell of the list without a widget per row: the name cell's icon, middle-elided
// name, tag dots and status badge; dates in the most detailed form that fits the column; the
// other texts elided. Its editor renames: a line edit with the base name selected, committed
// only when the text differs from what it opened with (Escape reverts).
class VKLSpaceListItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit VKLSpaceListItemDelegate(QObject* parent = nullptr);

    // The edge of the name cell's icon and the gap between icon and name (the size preset).
    void setMetrics(double iconSize, double labelLeft, double rowHeight);
    // The point size of the names and texts; true when it changed, as the rows need laying
    // out again then.
    bool setFontSize(double points);
    // "Now" for the date texts.
    std::function<QDateTime()> now;
    // While a paint pass of the view runs, "now" is read once for all its date cells.
    void setPainting(bool painting);
    // An editor opened (a rename runs until closeEditor).
    std::function<void()> editingStarted;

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

    // Where the name text starts in a name cell of that rectangle.
    QRect nameRect(const QRect& cell) const;

private:
    void paintName(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   QImage image) const;
    void paintText(QPainter& painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;

    void paintAligned(QPainter& painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index, const QRect& rect, const QString& text) const;
    QStyleOptionViewItem backgroundOption(const QStyleOptionViewItem& option,
                                          const QModelIndex& index, const QImage* icon) const;
    QDateTime today() const;

    std::optional<QDateTime> m_paintNow;
    double m_iconSize = 16;
    double m_labelLeft = 5;
    double m_rowHeight = 17;
    double m_fontSize = 12;
};
