/*
 * Holds the found paths as list rows and supplies their names, folders, images and drag data.
 * m_paths and m_isFolder run in parallel by row, and both change only in append and clear. Images
 * are made lazily: drawing a row calls imageOf, which keeps a RowImage target in m_images and
 * hands it to the thumbnail loader. When an image comes later, the target tells the model, which
 * announces a change of that row so that the view draws it again.
 */
#include "VKLSearchResultsModel.h"

#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Services/VKLImageBinding.h"
#include "Services/VKLImageTarget.h"

#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace {

// Lists shorter than this are freed on the spot.
constexpr qsizetype kRowsFreedAside = 10'000;

// Scrolling through a long list would otherwise keep an image for every row ever drawn; past
// this many they start again (rows ask anew as they are drawn).
constexpr size_t kMaxImages = 4000;

// What a row shows while its image loads: room kept, so the name does not move when it comes.
QImage blankImage()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    // On a screen of scale 2 this makes 64 pixels, which the device pixel ratio set below turns
    // back into 32 logical ones.
    const int edge = int(VKLSearchResultsModel::imageEdge * scale);
    QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

// Freeing big result lists.
platform::WorkerPool& freeing()
{
    // One worker, made at first use and shared by the models.
    static platform::SharedInstance<platform::WorkerPool> instance;
    return instance.get(
        [] { return std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.freeing"), 1); });
}

} // namespace

// Receives the image of one row and keeps it. It knows its row by number only, which works because
// rows are never moved or removed singly; clear() drops the targets together with the rows.
class VKLSearchResultsModel::RowImage : public VKLImageTarget {
public:
    RowImage(VKLSearchResultsModel& model, int row)
        : m_model(model)
        , m_row(row)
    {}
    void setImage(const QImage& image) override
    {
        m_image = image;
        if (!asking)
            m_model.imageArrived(m_row);
    }
    QImage image() const override { return m_image; }
    // Set while the request is made, so what it shows at once is not told back.
    bool asking = false;

private:
    VKLSearchResultsModel& m_model;
    const int m_row;
    QImage m_image;
};

int VKLSearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_paths.size());
}

QVariant VKLSearchResultsModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index kept from before the rows were cleared.
    if (!index.isValid() || index.row() >= m_paths.size())
        return {};
    const QString& path = m_paths[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        const QString name = platform::nameOfPath(path);
        // A path that yields no name still gets visible text.
        return name.isEmpty() ? QStringLiteral("?") : name;
    }
    case Qt::ToolTipRole:
    case PathRole:
        return path;
    case FolderRole:
        return folderText(path);
    case Qt::DecorationRole:
        // This is where loading starts, so rows that are never drawn cost no image request.
        return imageOf(index.row());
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
    // Goes through paths(), so the dragged files come in row order whatever the order of the
    // selection.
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
    // The last row is inclusive: 3 paths appended to 10 rows announce rows 10 to 12.
    beginInsertRows({}, first, first + int(paths.size()) - 1);
    m_paths.append(paths);
    // One flag for each path keeps m_isFolder in step with m_paths, and imageOf indexes it without
    // a check.
    for (const QString& path : paths)
        m_isFolder.append(folders.contains(path));
    endInsertRows();
}

void VKLSearchResultsModel::clear()
{
    if (m_paths.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_paths.size()) - 1);
    // Moves the list out without freeing its strings, so the view is told quickly and the cost
    // comes afterwards.
    QStringList gone = std::exchange(m_paths, {});
    m_isFolder = {};
    // Images are keyed by row number; if kept, row 0 of the next search would show the old row's
    // picture.
    m_images.clear();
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
    // Sorting puts equal rows side by side for unique(): {5, 2, 5} becomes {2, 5}. Rows outside
    // the list are then skipped.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList result;
    for (int row : rows) {
        if (const auto found = path(row))
            result.append(*found);
    }
    return result;
}

QImage VKLSearchResultsModel::imageOf(int row) const
{
    const auto found = m_images.find(row);
    if (found != m_images.end()) {
        // A null image means that the loader has not delivered yet; the request is not repeated.
        const QImage image = found->second->image();
        return image.isNull() ? blankImage() : image;
    }
    if (m_images.size() >= kMaxImages)
        m_images.clear();
    // The model outlives its targets: they are only ever held here.
    auto target = std::make_shared<RowImage>(const_cast<VKLSearchResultsModel&>(*this), row);
    m_images.emplace(row, target);
    // An image delivered during the call is returned below, so announcing it would only ask for a
    // redraw in the middle of drawing.
    target->asking = true;
    setThumbnailOfPath(target, m_paths[row], QSizeF(imageEdge, imageEdge), m_isFolder[row]);
    target->asking = false;
    const QImage image = target->image();
    return image.isNull() ? blankImage() : image;
}

void VKLSearchResultsModel::imageArrived(int row)
{
    // A row number beyond the present rows has nothing to redraw.
    if (row >= m_paths.size())
        return;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {Qt::DecorationRole});
}

QString VKLSearchResultsModel::folderText(const QString& path)
{
    const QString parent = platform::parentFolder(path);
    // The root and paths without a usable parent show "/"; the rest show their parent folder.
    if (path == QLatin1String("/") || parent.isEmpty() || parent == path)
        return QStringLiteral("/");
    return abbreviatingWithTilde(parent);
}
