#include "VKLSearchResultsModel.h"

#include "Extension/PathString.h"
#include "Platform/Desktop/FileIcons.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace {

constexpr qsizetype kRowsFreedAside = 10'000;

// Freeing big result lists.
platform::WorkerPool& freeing()
{
    static platform::SharedInstance<platform::WorkerPool> instance;
    return instance.get(
        [] { return std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.freeing"), 1); });
}

} // namespace

int VKLSearchResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_paths.size());
}

QVariant VKLSearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_paths.size())
        return {};
    const QString& path = m_paths[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        const QString name = platform::nameOfPath(path);
        return name.isEmpty() ? QStringLiteral("?") : name;
    }
    case Qt::ToolTipRole:
    case PathRole:
        return path;
    case FolderRole:
        return folderText(path);
    case Qt::DecorationRole:
        return iconFor(path, m_isFolder[index.row()]);
    default:
        return {};
    }
}

Qt::ItemFlags VKLSearchResultsModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList VKLSearchResultsModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* VKLSearchResultsModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        rows.append(index.row());
    QList<QUrl> urls;
    for (const QString& path : paths(rows))
        urls.append(platform::fileUrlFromPath(path));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions VKLSearchResultsModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

void VKLSearchResultsModel::append(const QStringList& paths, const QSet<QString>& folders)
{
    if (paths.isEmpty())
        return;
    const int first = int(m_paths.size());
    beginInsertRows({}, first, first + int(paths.size()) - 1);
    m_paths.append(paths);
    // Most searches find few folders: with none, no path is hashed.
    if (folders.isEmpty()) {
        m_isFolder.resize(m_paths.size(), false);
    } else {
        for (const QString& path : paths)
            m_isFolder.append(folders.contains(path));
    }
    endInsertRows();
}

void VKLSearchResultsModel::clear()
{
    if (m_paths.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_paths.size()) - 1);
    QStringList gone = std::exchange(m_paths, {});
    m_isFolder = {};
    endRemoveRows();
    // Tens of thousands of paths are freed on a worker, not while the next search starts.
    if (gone.size() >= kRowsFreedAside)
        freeing().run([gone = std::move(gone)]() mutable { gone.clear(); });
}

std::optional<QString> VKLSearchResultsModel::path(int row) const
{
    if (row < 0 || row >= m_paths.size())
        return std::nullopt;
    return m_paths[row];
}

QStringList VKLSearchResultsModel::paths(QList<int> rows) const
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList result;
    for (int row : rows) {
        if (const auto found = path(row))
            result.append(*found);
    }
    return result;
}

// By the entry's kind: a folder (a link to one too) gets the folder icon, anything else the
// icon of its name's type. Icons are kept per type.
QIcon VKLSearchResultsModel::iconFor(const QString& path, bool isFolder) const
{
    const QString type = isFolder ? QStringLiteral("inode/directory")
                                  : lowercasedPathExtension(path).value_or(QString());
    const auto cached = m_icons.constFind(type);
    if (cached != m_icons.cend())
        return *cached;
    const QImage image =
        platform::FileIcons::image(platform::FileIcons::iconNamesForType(type), QSize(16, 16));
    const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    m_icons.insert(type, icon);
    return icon;
}

QString VKLSearchResultsModel::folderText(const QString& path)
{
    const QString parent = platform::parentFolder(path);
    if (path == QLatin1String("/") || parent.isEmpty() || parent == path)
        return QStringLiteral("/");
    return abbreviatingWithTilde(parent);
}
