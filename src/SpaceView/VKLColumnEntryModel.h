#pragma once

#include "Model/VKLFileEntry.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <memory>
#include <vector>

class VKLEntryPresentation;
class VKLSpaceRowResources;

// The rows of one column of the column browser: a snapshot of its folder's children, taken at
// each load and changed only by the row updates it is told, so that Qt always sees the row
// count change with its begin/end signals. An update that does not fit the snapshot compares
// the snapshot with the folder's children instead of guessing.
//
// Icons, thumbnails, sizes and item counts arrive later through targets kept per shown entry
// and the facts loader; each arrival, and each progress report of a copy onto a listed entry,
// changes the data of its row. Main thread.
class VKLColumnEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        EntryRole = Qt::UserRole + 1, // VKLFileEntry* (valid while the model holds the row)
        ExtraInfoRole,                // the second text by the extra-info setting
        ExpandableRole,               // bool: opens as a column (the chevron)
        AlphaRole,                    // double
        TagColorsRole,                // QList<QColor>
    };

    explicit VKLColumnEntryModel(QObject* parent = nullptr);
    ~VKLColumnEntryModel() override;

    // Lists a folder (none lists nothing): a new snapshot and a reset.
    void setFolder(const VKLFileEntryPtr& folder);
    const VKLFileEntryPtr& folder() const { return m_folder; }
    // A new snapshot of the same folder, after it loaded or changed wholesale.
    void reload();
    // The snapshot brought in line with the folder's children as ranged changes (VKLRowSync),
    // so the column keeps its selection and scroll.
    void sync();

    VKLFileEntryPtr entryAt(int row) const;
    // The row of that very entry object; -1 when it is not listed.
    int rowOf(const VKLFileEntry* entry) const;
    const std::vector<VKLFileEntryPtr>& entries() const { return m_rows; }

    // Row updates after the tree changed. Insertions name entries already among the folder's
    // children; removals give the rows the entries had before they went.
    void insertEntries(const std::vector<VKLFileEntryPtr>& entries);
    void removeRowsAt(const std::vector<int>& rows);
    // The row of that entry shows its new state; false when the entry is not listed.
    bool refreshEntry(const VKLFileEntry* entry);
    // The rows of these entries show their new state, consecutive rows as one change (a
    // Trash's filled-in attributes come thousands at a time); the entries listed.
    std::vector<VKLFileEntryPtr> refreshEntries(const std::vector<VKLFileEntryPtr>& entries);
    // Every row shows its state anew (a setting changed); the rows stay.
    void refreshAll();

    // The error text shown in place of rows when the folder could not be listed.
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Dragged rows travel as the file URLs of their entries.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

Q_SIGNALS:
    void errorTextChanged();

private:
    void rowChanged(const VKLFileEntry* entry);
    void progressArrived(const QString& target);
    void resetTo(std::vector<VKLFileEntryPtr> rows);
    class Sync;
    // The rows change order or content at once; persistent indexes follow their entries.
    void relayout(std::vector<VKLFileEntryPtr> rows);

    VKLFileEntryPtr m_folder;
    std::vector<VKLFileEntryPtr> m_rows;
    QString m_errorText;
    std::unique_ptr<VKLSpaceRowResources> m_targets;
    std::unique_ptr<VKLEntryPresentation> m_presentation;
};
