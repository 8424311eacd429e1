#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

// The rows of the search window: one found path each, shown as its name with its folder (the
// home folder as "~") on a second line and the whole path as the tip. Rows are appended in
// batches and cleared at once; they are never edited. Main thread.
class VKLSearchResultsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        // The second line; the search window's delegate reads it.
        FolderRole = Qt::UserRole + 100,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    // The paths found; those in `folders` are folders (or links to them), as the walk saw them:
    // the rows never ask the disk.
    void append(const QStringList& paths, const QSet<QString>& folders);
    void clear();
    // The path of a row; none outside the rows.
    std::optional<QString> path(int row) const;
    // The paths of the rows, in ascending row order.
    QStringList paths(QList<int> rows) const;

    // The folder shown under a path: "/" when it has none, the home folder as "~".
    static QString folderText(const QString& path);

private:
    QIcon iconFor(const QString& path, bool isFolder) const;

    QStringList m_paths;
    QList<bool> m_isFolder; // by row
    mutable QHash<QString, QIcon> m_icons;
};
