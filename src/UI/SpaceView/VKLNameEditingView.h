#pragma once

#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <QPointer>

// An item view (`View`: QListView, QTreeView) whose open rename can be ended at once with the
// typed name, as focus leaving the field ends it. The subclass tells which row it opened a
// field on.
template <class View> class VKLNameEditingView : public View {
public:
    using View::View;

    // The row whose name is being edited; invalid while no field is open.
    QModelIndex editingRow() const
    {
        return View::state() == View::EditingState ? QModelIndex(m_editing) : QModelIndex();
    }

    // Ends an open rename with the typed name and deletes its field at once; false when none
    // was open.
    bool finishEditing()
    {
        const QPointer<QWidget> editor = View::indexWidget(editingRow());
        if (!editor)
            return false;
        View::commitData(editor);
        View::closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Left for later, the field would be deleted only once its window is being taken apart.
        delete editor.data();
        return true;
    }

protected:
    void setEditingRow(const QModelIndex& row) { m_editing = row; }

private:
    QPersistentModelIndex m_editing;
};
