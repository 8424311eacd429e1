#pragma once

#include "Model/VKLFileEntry.h"

#include <QStyledItemDelegate>
#include <functional>

class VKLTextFieldDelegate;

// Paints a column's rows: icon, name truncated in the middle, the extra text, tag dots and the
// chevron of folders that open as a column, faded for hidden and cut items. Rows are the
// file-name font size + 5 high. Editing a row's name uses the file-name field.
class VKLSpaceColumnsEntryCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The parts of a row that `fittingWidth` does not measure.
    static constexpr double fixedWidth = 52;

    explicit VKLSpaceColumnsEntryCellDelegate(QObject* parent = nullptr);

    // The field's cancel goes to this delegate; a finished edit to `renamed`.
    void setFieldDelegate(VKLTextFieldDelegate* delegate) { m_fieldDelegate = delegate; }
    void setRenameHandler(std::function<void(const VKLFileEntryPtr&, const QString&)> handler)
    {
        m_renamed = std::move(handler);
    }

    // The width a row needs to show its name and extra text whole.
    double fittingWidth(const QModelIndex& index) const;
    static QFont nameFont();
    static int rowHeight();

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

private:
    static QFont extraFont();
    VKLTextFieldDelegate* m_fieldDelegate = nullptr;
    std::function<void(const VKLFileEntryPtr&, const QString&)> m_renamed;
};
