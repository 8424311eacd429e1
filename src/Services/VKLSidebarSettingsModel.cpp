/*
 * Presents one of three stored lists as table rows, with m_kind choosing the setting, the row
 * contents and the signal. Edits don't touch m_entries: they write the setting and announce the
 * change, and the connected signal then makes reload() rebuild the rows. For home and tags the
 * pinned entries come first, so a row number below the pinned count is also an index into the
 * stored list, which reordering relies on. Clicks and drops delay the step that resets the model
 * until the view has finished with the event.
 */
#include "VKLSidebarSettingsModel.h"

#include "Core/VKLConf.h"
#include "Core/VKLFileChanges.h"
#include "Core/VKLSidebarListChanges.h"
#include "Core/VKLStringListUniqued.h"
#include "Core/VKLTableRowDrag.h"
#include "Extension/PathString.h"
#include "Services/VKLFileTagManager.h"
#include "Services/VKLSidebarSettingsLists.h"

#include <QIcon>
#include <QMimeData>
#include <QUrl>

namespace {

using Lists = VKLSidebarSettingsLists;
const QString tagPrefix = QStringLiteral("tag:");

QString pathOfEntry(const QString& entry)
{
    const QUrl url(entry);
    return url.isLocalFile() ? url.toLocalFile() : entry;
}

} // namespace

const QString VKLSidebarSettingsModel::rowsMimeType =
    QStringLiteral("application/x-tarnix-sidebar-rows");

VKLSidebarSettingsModel::VKLSidebarSettingsModel(Kind kind, QObject* parent)
    : VKLSettingsTableModel(
          rowsMimeType, kind == Kind::bookmarks ? Qt::NoItemFlags : Qt::ItemIsUserCheckable, parent)
    , m_kind(kind)
{
    // changeSignal() reads m_kind, which the initializer list has already set. The constructor
    // loads nothing, so the table stays empty until reload() is called or a connected signal
    // arrives.
    connect(&VKLSidebarListChanges::shared(), changeSignal(), this, [this] { reload(); });
    if (kind == Kind::tags)
        connect(&VKLFileChanges::shared(), &VKLFileChanges::tagListChanged, this,
                [this] { reload(); });
}

VKLSidebarListChanges::Signal VKLSidebarSettingsModel::changeSignal() const
{
    switch (m_kind) {
    case Kind::bookmarks:
        return &VKLSidebarListChanges::favoriteUrlsChanged;
    case Kind::home:
        return &VKLSidebarListChanges::pinHomeUrlsChanged;
    case Kind::tags:
        return &VKLSidebarListChanges::pinTagsChanged;
    }
    // Reached only if m_kind holds a value outside the enum.
    return &VKLSidebarListChanges::favoriteUrlsChanged;
}

QStringList VKLSidebarSettingsModel::pinned() const
{
    // Read from the setting on each call, so the result is current even when m_entries has yet to
    // be rebuilt.
    switch (m_kind) {
    case Kind::home:
        return VKLConf::pinHomeUrls().value();
    case Kind::tags:
        return VKLConf::pinTags().value();
    case Kind::bookmarks:
        break;
    }
    return {};
}

void VKLSidebarSettingsModel::write(const QStringList& list) const
{
    switch (m_kind) {
    case Kind::bookmarks:
        VKLConf::cachedFavoriteUrls().set(list);
        break;
    case Kind::home:
        VKLConf::pinHomeUrls().set(list);
        break;
    case Kind::tags:
        VKLConf::pinTags().set(list);
        break;
    }
}

void VKLSidebarSettingsModel::reload()
{
    beginResetModel();
    switch (m_kind) {
    case Kind::bookmarks:
        m_entries = VKLConf::cachedFavoriteUrls().value();
        break;
    case Kind::home:
        m_entries = Lists::pinnedFirst(pinned(), VKLConf::defaultPinnedHomeURLs());
        break;
    case Kind::tags:
        m_entries = Lists::pinnedFirst(pinned(), VKLFileTagManager::shared().tagPaths());
        break;
    }
    endResetModel();
}

void VKLSidebarSettingsModel::addBookmarks(const QStringList& folders)
{
    QList<QUrl> urls;
    // Starts from the stored list, not m_entries, so bookmarks that the rows don't show yet are
    // kept.
    QStringList list = VKLConf::cachedFavoriteUrls().value();
    for (const QString& folder : folders) {
        urls.append(QUrl::fromLocalFile(folder));
        const QString entry = VKLConf::folderUrlString(folder);
        if (!list.contains(entry))
            list.append(entry);
    }
    VKLConf::cachedFavoriteUrls().set(uniqued(list));
    // The new rows appear through this announcement, which leads back to reload().
    VKLSidebarListChanges::announce(changeSignal());
}

void VKLSidebarSettingsModel::removeBookmarks(const QList<int>& rows)
{
    // Rows index m_entries, so both new values are worked out before anything is announced and the
    // rows are rebuilt. An entry's alias is removed with it, and both settings are written first
    // so that listeners find them in step.
    auto names = VKLConf::cachedFavoriteUrlAlias().value();
    QStringList kept;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (rows.contains(i))
            names.remove(m_entries.at(i));
        else
            kept.append(m_entries.at(i));
    }
    VKLConf::cachedFavoriteUrls().set(uniqued(kept));
    VKLConf::cachedFavoriteUrlAlias().set(names);
    VKLSidebarListChanges::announce(changeSignal());
}

void VKLSidebarSettingsModel::togglePin(int row)
{
    // setData() delays this call, so the row may no longer exist by the time it runs.
    if (m_kind == Kind::bookmarks || row < 0 || row >= m_entries.size())
        return;
    // With a, b pinned, toggling c stores a, b, c, which places c last in the pinned block;
    // toggling a stores b alone.
    write(Lists::toggled(pinned(), m_entries.at(row)));
    VKLSidebarListChanges::announce(changeSignal());
}

QString VKLSidebarSettingsModel::displayName(const QString& entry) const
{
    if (m_kind == Kind::bookmarks)
        return VKLConf::favoriteDisplayName(entry);
    if (m_kind == Kind::tags)
        return entry.startsWith(tagPrefix) ? entry.mid(tagPrefix.size()) : QString();
    QString path = pathOfEntry(entry);
    // "/home/docs/" loses its final slash so that the last component is "docs". The root "/" is
    // left whole, and the path itself is shown if no component is found.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString name = lastPathComponent(path);
    return name.isEmpty() ? path : name;
}

QVariant VKLSidebarSettingsModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const QString& entry = m_entries.at(index.row());
    const bool isTag = entry.startsWith(tagPrefix);
    switch (role) {
    case Qt::DisplayRole:
        return displayName(entry);
    case EntryRole:
        return entry;
    case SubTextRole:
    case Qt::ToolTipRole:
        if (m_kind == Kind::tags)
            return {};
        // For a tag among the bookmarks, the subtext is the word "Tag" and the tooltip is the
        // tag's name; a folder shows its shortened path in both.
        return isTag ? QVariant(role == SubTextRole ? tr("Tag") : entry.mid(tagPrefix.size()))
                     : QVariant(abbreviatingWithTilde(pathOfEntry(entry)));
    case Qt::DecorationRole:
        // A tag without a colour of its own takes the first of the standard colours.
        if (isTag)
            return VKLFileTagManager::shared()
                .color(entry.mid(tagPrefix.size()))
                .value_or(VKLFileTagManager::colors().front());
        return QIcon::fromTheme(QStringLiteral("folder"));
    case Qt::CheckStateRole:
        if (m_kind == Kind::bookmarks)
            return {};
        // Compares with the stored list, not with the row's position in the table.
        return pinned().contains(entry) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool VKLSidebarSettingsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || m_kind == Kind::bookmarks)
        return false;
    // A click flips the membership whatever the box showed.
    const int row = index.row();
    // Toggling leads to a model reset, so it waits until the view is done with the click. The row
    // number is captured because the index would not survive a reset.
    afterViewHandling([this, row] { togglePin(row); });
    return true;
}

Qt::DropActions VKLSidebarSettingsModel::supportedDropActions() const
{
    return m_kind == Kind::bookmarks ? Qt::MoveAction | Qt::LinkAction | Qt::CopyAction
                                     : Qt::MoveAction;
}

QStringList VKLSidebarSettingsModel::mimeTypes() const
{
    if (m_kind == Kind::bookmarks)
        return {rowsMimeType, QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
    return VKLSettingsTableModel::mimeTypes();
}

QStringList VKLSidebarSettingsModel::droppedEntries(const QMimeData* data)
{
    QStringList entries;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            entries.append(VKLConf::folderUrlString(url.toLocalFile()));
    }
    // Text is consulted only when the drag has no URLs, so a drag of purely remote URLs adds
    // nothing even if it also carries text.
    if (data->urls().isEmpty()) {
        for (const QString& line : data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(tagPrefix))
                entries.append(line.trimmed());
        }
    }
    QStringList candidates;
    for (const QString& entry : entries) {
        if (VKLSidebarSettingsLists::isBookmarkCandidate(entry))
            candidates.append(entry);
    }
    return candidates;
}

// A drop onto a row has a valid parent, so its -1 passes through unchanged and isGap() judges it.
int VKLSidebarSettingsModel::gapOf(int row, const QModelIndex& parent) const
{
    // Below the last row, or anywhere in an empty list, the view proposes no row and no
    // parent: the list's end.
    return row < 0 && !parent.isValid() ? count() : row;
}

bool VKLSidebarSettingsModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                              int column, const QModelIndex& parent) const
{
    row = gapOf(row, parent);
    if (!data || !isGap(row, parent))
        return false;
    const auto rows = draggedRows(data);
    // Bookmarks accept a drag on the mere presence of URLs or text. The entries are examined at
    // the drop, so an accepted drag may still add nothing.
    if (m_kind == Kind::bookmarks)
        return rows || data->hasUrls() || data->hasText();
    // With two rows pinned, rows 0 and 1 may move to gaps 0 to 2; a drag that includes an unpinned
    // row is refused.
    return rows && Lists::canReorderPinned(static_cast<int>(pinned().size()), *rows, row);
}

bool VKLSidebarSettingsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                           int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // canDropMimeData() adjusted only its own copy of the row, so the gap is worked out again
    // here.
    row = gapOf(row, parent);
    const auto rows = draggedRows(data);
    // In the home and tag tables the check above has ensured that rows holds a value and that its
    // numbers lie within pinned(), so they can index the stored list directly.
    if (m_kind == Kind::bookmarks)
        write(uniqued(rows ? VKLTableRowDrag::moved(m_entries, *rows, row)
                           : Lists::inserted(m_entries, droppedEntries(data), row)));
    else
        write(VKLTableRowDrag::moved(pinned(), *rows, row));
    // Announced once the view has finished its drop; the rows follow the announcement.
    afterViewHandling([changed = changeSignal()] { VKLSidebarListChanges::announce(changed); });
    return true;
}
