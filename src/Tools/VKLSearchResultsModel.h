#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <unordered_map>

// The rows of the search window: one found path each, shown as its name with its folder (the
// home folder as "~") on a second line and the whole path as the tip, and the icon or
// thumbnail a pane's list shows for the item, asked for once a row is drawn (through the
// panes' icon and thumbnail loader, which reads the item's facts off the main thread); each
// image that arrives is a change of its row. Rows are appended in batches and cleared at once;
// they are never edited. Main thread.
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

    // The paths found, as the walk found them: nothing is asked of the disk here. Those in
    // `folders` were folders (or links to them) when found; a row gone since is still drawn as
    // one.
    void append(const QStringList& paths, const QSet<QString>& folders);
    void clear();
    // The path of a row; none outside the rows.
    std::optional<QString> path(int row) const;
    // The paths of the rows, in ascending row order.
    QStringList paths(QList<int> rows) const;

    // The folder shown under a path: "/" when it has none, the home folder as "~".
    static QString folderText(const QString& path);

    // The edge of a row's image: that of a pane's list at its larger size, as the rows
    // are two lines high.
    static constexpr double imageEdge = 32;

private:
    class RowImage;

    QImage imageOf(int row) const;
    void imageArrived(int row);

    QStringList m_paths;
    QList<bool> m_isFolder; // by row
    // The rows drawn so far; late images for rows that went are dropped with them.
    mutable std::unordered_map<int, std::shared_ptr<RowImage>> m_images;
};
