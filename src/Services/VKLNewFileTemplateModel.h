#pragma once

#include "Core/VKLSettingsTableModel.h"

#include <QStringList>

// The table of the New File settings: the template names in menu order. Adding, removing,
// renaming (Qt::EditRole; a name that cannot be one file's name is refused with a message) and
// reordering by drag write the list at once; removing and renaming
// also remove and move the template's file. A drag carries its rows with this model's token
// under a private type, so only a drag from this table can drop. Nothing is posted: every New
// File menu reads the list when it opens.
class VKLNewFileTemplateModel : public VKLSettingsTableModel {
    Q_OBJECT
public:
    static const QString rowsMimeType;

    explicit VKLNewFileTemplateModel(QObject* parent = nullptr);

    void reload();
    const QStringList& items() const { return m_items; }

    // Appends the localized "untitled.txt"; answers its row.
    int addTemplate();
    void removeTemplates(const QList<int>& rows);
    // Copies the chosen file in as the template file of the row's name.
    void chooseTemplateFile(int row, const QString& path);
    // The list after dropping the rows in the gap above `dropRow`, in their order.
    static QStringList reordered(const QStringList& items, const QList<int>& rows, int dropRow);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    int count() const override { return static_cast<int>(m_items.size()); }

private:
    void store();
    // Tells the user why a typed name was not taken.
    static void refuseName(const QString& name);

    QStringList m_items;
};
