/*
 * Merges two bookmark lists by comparing each with a remembered snapshot: m_gtkFolders for GTK's
 * file, m_ourFolders for our own list. The watches lead to readGtk(), which carries additions and
 * removals into the configuration; favoriteUrlsChanged leads to ourListChanged(), which carries
 * our differences into the file. m_applying keeps the first path's own signal from starting the
 * second.
 */
#include "VKLGtkBookmarkSync.h"

#include "Core/VKLConf.h"
#include "Core/VKLSidebarListChanges.h"
#include "Platform/Files/DeferredSync.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileReader.h"
#include "Sidebar/VKLTarnixSidebarEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr qint64 kMaxSize = 1024 * 1024;

// Folders are compared as plain strings, so "/home/a/" and "/home/a" must become the same text.
// The size check keeps "/" itself.
QString withoutFinalSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QByteArray lineOf(const QString& folder)
{
    return platform::fileUrlFromPath(folder).toEncoded();
}

} // namespace

VKLGtkBookmarkSync::VKLGtkBookmarkSync(QString file, QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
{
    // The snapshot comes before the connections because ourListChanged() compares with it; folders
    // that are ours at the start do not count as added.
    m_ourFolders = ourFolders();
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { readGtk(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { readGtk(); });
    connect(&VKLSidebarListChanges::shared(), &VKLSidebarListChanges::favoriteUrlsChanged, this,
            &VKLGtkBookmarkSync::ourListChanged);
    // m_gtkFolders is still empty here, so the first read can add bookmarks but not remove any.
    readGtk();
}

QString VKLGtkBookmarkSync::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/gtk-3.0/bookmarks");
}

QList<VKLGtkBookmarkSync::Line> VKLGtkBookmarkSync::parse(const QByteArray& bytes)
{
    QList<Line> lines;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray text = raw.trimmed();
        if (text.isEmpty())
            continue;
        const qsizetype space = text.indexOf(' ');
        const QUrl url = QUrl::fromEncoded(space < 0 ? text : text.left(space));
        Line line;
        if (url.isValid() && url.isLocalFile())
            line.folder = withoutFinalSlash(platform::pathFromFileUrl(url));
        if (space >= 0)
            line.label = QString::fromUtf8(text.mid(space + 1)).trimmed();
        lines.append(line);
    }
    return lines;
}

QByteArray VKLGtkBookmarkSync::withChanges(const QByteArray& bytes, const QStringList& added,
                                           const QStringList& removed)
{
    QByteArray out;
    QStringList present;
    for (const QByteArray& raw : bytes.split('\n')) {
        if (raw.trimmed().isEmpty())
            continue;
        // One raw line parses to one entry at most. The raw bytes, not the parsed entry, are
        // copied out, so labels and foreign lines keep their exact text; only blank lines are
        // dropped.
        const QList<Line> parsed = parse(raw);
        const QString folder = parsed.isEmpty() ? QString() : parsed.front().folder;
        if (!folder.isEmpty() && removed.contains(folder))
            continue;
        present.append(folder);
        out += raw + '\n';
    }
    for (const QString& folder : added) {
        if (!present.contains(folder))
            out += lineOf(folder) + '\n';
    }
    return out;
}

QStringList VKLGtkBookmarkSync::ourFolders()
{
    QStringList folders;
    // Bookmarks without a folder path, such as tags, are skipped and so never reach GTK's file.
    for (const QString& bookmark : VKLConf::cachedFavoriteUrls().value()) {
        if (const auto folder = sidebarFolderPath(bookmark))
            folders.append(*folder);
    }
    return folders;
}

void VKLGtkBookmarkSync::watch()
{
    // GTK replaces the file by renaming a new one over it, which ends a watch on the file:
    // the folder's watch sees that.
    const QString folder = QFileInfo(m_file).absolutePath();
    if (QFileInfo::exists(folder) && !m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(m_file) && !m_watcher.files().contains(m_file))
        m_watcher.addPath(m_file);
}

void VKLGtkBookmarkSync::readGtk()
{
    watch();
    // Returning early leaves m_gtkFolders as it was, so a file that is missing for a moment does
    // not count as every folder having been removed.
    const auto bytes = platform::readSmallFile(m_file, kMaxSize);
    if (!bytes)
        return; // none, or unreadable: nothing to take over, nothing lost
    QStringList gtk;
    QList<Line> labelled;
    for (const Line& line : parse(*bytes)) {
        if (!line.folder.isEmpty()) {
            gtk.append(line.folder);
            labelled.append(line);
        }
    }
    // The old snapshot is needed twice below: to tell new lines from known ones, and to find the
    // lines that have gone.
    const QStringList before = std::exchange(m_gtkFolders, gtk);
    QStringList bookmarks = VKLConf::cachedFavoriteUrls().value();
    const QStringList ours = ourFolders();
    bool changed = false;
    for (const Line& line : labelled) {
        // A folder in the last snapshot but no longer in ours is not brought back. With /a known
        // before, /a and /b in the file and none in ours, only /b joins.
        if (ours.contains(line.folder) || before.contains(line.folder))
            continue;
        const QString bookmark = VKLConf::folderUrlString(line.folder);
        bookmarks.append(bookmark);
        // Names are set before the list is stored and announced, so whoever handles the signal can
        // already find them.
        if (!line.label.isEmpty())
            VKLConf::setFavoriteAlias(bookmark, line.label);
        changed = true;
    }
    // Taken out in another program since the last read: out of ours too.
    for (const QString& folder : before) {
        if (gtk.contains(folder))
            continue;
        const qsizetype at = bookmarks.indexOf(VKLConf::folderUrlString(folder));
        if (at >= 0) {
            bookmarks.removeAt(at);
            changed = true;
        }
    }
    if (!changed)
        return;
    // The signal reaches ourListChanged() during the emit, as both live on the main thread, so the
    // flag has to be set around it.
    m_applying = true;
    VKLConf::cachedFavoriteUrls().set(bookmarks);
    m_ourFolders = ourFolders();
    Q_EMIT VKLSidebarListChanges::shared().favoriteUrlsChanged();
    m_applying = false;
}

void VKLGtkBookmarkSync::ourListChanged()
{
    if (m_applying)
        return;
    // Only differences from the last seen list are passed on; with /a and /b seen and /b and /c
    // now, /c is added and /a removed.
    const QStringList now = ourFolders();
    QStringList added;
    QStringList removed;
    for (const QString& folder : now) {
        if (!m_ourFolders.contains(folder))
            added.append(folder);
    }
    for (const QString& folder : m_ourFolders) {
        if (!now.contains(folder))
            removed.append(folder);
    }
    m_ourFolders = now;
    if (added.isEmpty() && removed.isEmpty())
        return;
    QByteArray old;
    if (QFileInfo::exists(m_file)) {
        const auto read = platform::readSmallFile(m_file, kMaxSize);
        if (!read)
            return; // there but unreadable: never replaced by a guess
        old = *read;
    }
    const QByteArray updated = withChanges(old, added, removed);
    // Equal bytes mean the file already agrees, so it is not replaced and no watch is set off.
    if (updated == old)
        return;
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // After a successful write the snapshot follows the written bytes, so the watch event it
    // causes finds nothing to add or remove. After a failure it still describes the last file
    // read.
    if (platform::replaceFileContents(m_file, updated)) {
        m_gtkFolders = [&] {
            QStringList folders;
            for (const Line& line : parse(updated))
                if (!line.folder.isEmpty())
                    folders.append(line.folder);
            return folders;
        }();
    }
    // The replacement ends the watch on the old file, and the folder may only just have been made.
    watch();
}
