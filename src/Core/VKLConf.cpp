/*
 * Creates the program's settings, fixed names, paths and lists on demand, and manages folder and
 * tag bookmarks on top of them. Two macros turn a table entry into an accessor whose value is
 * worked out when first asked for, so entries can draw on one another. Bookmarks are strings
 * compared by exact text, so folderUrlString() and normalizedBookmark() bring them to one
 * spelling. A change to the bookmark list edits a copy, stores it whole and then emits the signal;
 * display names live in a separate map.
 */
#include "VKLConf.h"

#include "Core/VKLSidebarListChanges.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/TerminalCommand.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>
#include <atomic>
#include <memory>

namespace {

using MimeSubtypes = QMap<QString, QStringList>;

// Looks the text up in the "VKLConf" translation context and gives back the source text when there
// is no translation. The callers keep the result in a static, so a translator has to be installed
// before the first use to have an effect.
QString localized(const char* text)
{
    return QCoreApplication::translate("VKLConf", text);
}

// The real home folder, "/" unless it already ends with one, then the relative path (whose
// own trailing "/" is kept).
QString homeJoined(const QString& relative)
{
    QString path = platform::realHomeDirectory();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + relative;
}

// Whether the desktop's terminal was looked up: asking for it before blocks on the look-up.
std::atomic<bool>& systemTerminalFound()
{
    // Kept apart from the instance behind systemTerminalPath(), so that systemTerminalPathKnown()
    // can answer without starting the look-up it is meant to warn about.
    static std::atomic<bool> found{false};
    return found;
}

} // namespace

QString VKLConf::folderUrlString(QString path)
{
    // Added before the conversion, so "/tmp/a" and "/tmp/a/" give the same string. Bookmarks are
    // matched as text, and two spellings of one folder would count as two bookmarks. An empty path
    // becomes "/".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return platform::fileUrlFromPath(path).toString(QUrl::FullyEncoded);
}

// Each static lives in a SharedInstance: made once on first use, thread-safe, and dropped only
// when a test resets the shared instances (so a computed default follows the test's home).
#define VKL_STATIC(Type, Name, ...)                                                                \
    const Type& VKLConf::Name()                                                                    \
    {                                                                                              \
        static platform::SharedInstance<Type> instance;                                            \
        return instance.get([] { return std::make_unique<Type>(__VA_ARGS__); });                   \
    }

// The alias is qualified because the return type stands outside the class scope, whereas the
// default is evaluated inside the member function and can name other statics directly. The default
// is taken as variable arguments since commas within braces, as in a list of columns, split it
// into several macro arguments.
#define VKL_OPTION(Type, Name, Key, ...)                                                           \
    VKL_STATIC(VKLConf::Type, Name, QStringLiteral(Key), __VA_ARGS__)

// clang-format off
VKL_OPTION(Integer, appearance, "settings_appearance", 0)
VKL_OPTION(Integer, defaultLayout, "settings_default_layout", 0)
VKL_OPTION(Integer, defaultView, "settings_default_view", 2)
VKL_OPTION(String, defaultSortColumn, "settings_default_sort_column", QStringLiteral("Date Modified"))
VKL_OPTION(Boolean, defaultSortAscend, "settings_default_sort_ascend", false)
VKL_OPTION(Boolean, defaultSortFoldersOntop, "settings_default_sort_folders_ontop", false)
VKL_OPTION(Boolean, currentViewBorderVisible, "settings_current_view_border_visible", true)
VKL_STATIC(VKLTerminalOption, terminalApp, QStringLiteral("settings_terminal_app"))
VKL_OPTION(String, editorApp, "settings_editor_app", QString())
VKL_OPTION(Integer, pressEnterKey, "settings_press_enter_key", 0)
VKL_OPTION(Float, filenameFontsize, "settings_filename_fontsize", 12.0)
VKL_OPTION(Boolean, showItemBriefInfo, "settings_show_item_brief_info", false)
VKL_OPTION(Strings, newfileTemplates, "settings_newfile_templates", QStringList{untitledFileName()})
VKL_OPTION(Integer, addressSegmentAutoExpand, "settings_address_segment_auto_expand", 1)
VKL_OPTION(Integer, actionTarget, "settings_action_target", 1)
VKL_OPTION(Boolean, escapeToDeselect, "settings_escape_to_deselect", true)
VKL_OPTION(Boolean, soundEffectOn, "settings_sound_effect_on", true)
VKL_OPTION(Integers, compressFilter, "settings_compress_filter", QList<qlonglong>{1})
VKL_OPTION(String, defaultDirectory, "settings_default_directory", platform::realHomeDirectory())
VKL_OPTION(Boolean, workspaceStatusbarEntry, "settings_workspace_statusbar_entry", true)
VKL_OPTION(Boolean, appStatusbarEntry, "settings_app_statusbar_entry", true)
VKL_OPTION(String, fileArchiveDestinationFolder, "settings_file_archive_destination_folder", QString())
VKL_OPTION(Integer, fileArchiveMethod, "settings_file_archive_method", 1)
VKL_OPTION(Integer, fileArchiveAfterArchivingOperation, "settings_file_archive_after_archving_operation", 0)
VKL_OPTION(Float, showIconThumbMinSize, "settings_show_icon_thumb_min_size", 32.0)
VKL_OPTION(Boolean, showIconThumbMediaAlways, "settings_show_icon_thumb_media_always", true)
VKL_OPTION(Boolean, spaceBottomStatusbarVisible, "settings_space_bottom_statusbar_visible", false)
VKL_OPTION(Strings, spaceviewColumns, "settings_spaceview_columns",
           QStringList{QStringLiteral("Date Modified"), QStringLiteral("Size"), QStringLiteral("Kind")})
VKL_OPTION(Boolean, calculateAllSizes, "settings_calculate_all_sizes", false)
VKL_OPTION(String, openToWorkspace, "settings_open_to_workspace", localized("Default"))
VKL_OPTION(Integer, openFolderDisplayMode, "settings_open_folder_display_mode", 0)
VKL_OPTION(Boolean, keepHiddenVisible, "settings_keep_hidden_visible", false)
VKL_OPTION(Integers, fileHashDefaultTypes, "settings_file_hash_default_types", QList<qlonglong>{0, 2})
VKL_OPTION(Integer, columnExtraInfoType, "settings_column_extra_info_type", 0)
VKL_OPTION(Strings, pinHomeUrls, "settings_pin_home_urls", defaultPinnedHomeURLs())
VKL_OPTION(Strings, pinIcloudUrls, "settings_pin_icloud_urls", QStringList{folderUrlString(iCloudDrivePath())})
VKL_OPTION(Strings, pinTags, "settings_pin_tags", QStringList())
VKL_OPTION(Boolean, sidebarShowLocations, "settings_sidebar_show_locations", true)
VKL_OPTION(Strings, sidebarIgnoreLocations, "settings_sidebar_ignore_locations", QStringList())
VKL_OPTION(Boolean, showFileUndoRedoMessage, "settings_show_file_undo_redo_message", true)
VKL_OPTION(Boolean, markCuttingFiles, "settings_mark_cutting_files", true)
VKL_OPTION(Integer, doubleClickBlankAction, "settings_double_click_blank_action", 0)
VKL_OPTION(Strings, enabledContextMenuItems, "settings_enabled_context_menu_items", [] {
    // Position matters: "separator" recurs to divide the groups around it. The names are written
    // without the prefix, which the loop below puts in front, separators included.
    const char* const names[] = {
        "new_folder_with_selection", "separator", "open", "show_original", "open_with",
        "show_package_contents", "separator", "open_in_terminal", "open_in_editor", "separator",
        "trash", "remove", "separator", "getinfo", "file_hash", "rename", "compress", "quicklook",
        "share", "show_in_finder", "separator", "cut", "copy", "copy_path", "paste", "duplicate",
        "separator", "newfolder", "newfile", "separator", "bookmark", "start_path", "separator",
        "sort_by", "visible_columns", "separator", "tags", "separator", "services", "separator",
        "move_view_to"};
    QStringList identifiers;
    for (const char* name : names)
        identifiers.append(QStringLiteral("com.tessalwick.tarnix.") + QLatin1String(name));
    return identifiers;
}())
VKL_OPTION(Integer, serviceMenuExpandMaxCount, "settings_service_menu_expand_max_count", 3)
VKL_OPTION(Boolean, alwaysShowDockIcon, "settings_always_show_dock_icon", true)
VKL_OPTION(Boolean, showWorkspaceWindowHere, "settings_show_workspace_window_here", true)
VKL_OPTION(Strings, cachedOpenSpaceNames, "cached_open_tarnix_names", QStringList())
VKL_OPTION(StringLists, cachedOpenSpaceTabNames, "cached_open_tarnix_tab_names", QList<QStringList>{QStringList()})
VKL_OPTION(Strings, cachedSelectedApps, "cached_selected_apps", QStringList())
VKL_OPTION(Strings, cachedFavoriteUrls, "cached_favorite_urls", QStringList())
VKL_OPTION(StringMap, cachedFavoriteUrlAlias, "cached_favorite_url_alias", QMap<QString, QString>())
VKL_OPTION(Integer, cachedAppReviewPromptedCount, "cached_app_review_prompted_count", 0)
VKL_OPTION(String, cachedAppReviewLastVersion, "cached_app_review_last_version", QString())
VKL_OPTION(Date, cachedAppReviewLastTime, "cached_app_review_last_time", QDateTime::currentDateTimeUtc())
VKL_OPTION(String, supportEmail, "settings_support_email", QString())

VKL_STATIC(QString, defaultSpaceName, localized("Default"))
VKL_STATIC(QString, newSpaceNameFormat, localized("My Workspace %d"))
VKL_STATIC(QString, untitledFileName, localized("untitled.txt"))
VKL_STATIC(QString, appDataPath, platform::dataFolder())

VKL_STATIC(QStringList, builtinTerminalPaths,
           QStringList{QStringLiteral("x-terminal-emulator"), QStringLiteral("/usr/bin/x-terminal-emulator")})
VKL_STATIC(QString, systemTerminalPath, [] {
    const QString found = platform::defaultTerminalProgram();
    // Set after the look-up has returned, so a thread that reads true does not have to wait for
    // the search. The release store pairs with the acquire load in systemTerminalPathKnown().
    systemTerminalFound().store(true, std::memory_order_release);
    // The flag is not part of the shared instance and needs its own reset. If it stayed true after
    // the path was dropped, systemTerminalPathKnown() would claim a result while the next request
    // blocks on a new look-up.
    platform::registerSharedReset([] { systemTerminalFound().store(false); });
    return found.isEmpty() ? builtinTerminalPaths().at(1) : found;
}())

bool VKLConf::systemTerminalPathKnown()
{
    return systemTerminalFound().load(std::memory_order_acquire);
}
// Per-user programs live in ~/.local/bin, as per-user applications do in ~/Applications on
// other systems; the editors are listed system-wide first, then per user.
VKL_STATIC(QStringList, terminalApps,
           QStringList{builtinTerminalPaths().at(1), QStringLiteral("/usr/bin/gnome-terminal"),
                       QStringLiteral("/usr/bin/konsole"), QStringLiteral("/usr/bin/xfce4-terminal"),
                       QStringLiteral("/usr/bin/xterm")})
VKL_STATIC(QStringList, editorApps, [] {
    // Each name yields two candidates, so four names give eight paths: "code" is /usr/bin/code at
    // index 0 and .local/bin/code under the home folder at index 4. Whether a program exists is
    // not checked here.
    const char* const programs[] = {"code", "subl", "atom", "gvim"};
    QStringList paths;
    for (const char* program : programs)
        paths.append(QStringLiteral("/usr/bin/") + QLatin1String(program));
    for (const char* program : programs)
        paths.append(homeJoined(QStringLiteral(".local/bin/") + QLatin1String(program)));
    return paths;
}())

VKL_STATIC(QDateTime, launchDate, QDateTime::currentDateTimeUtc())
VKL_STATIC(QStringList, packageExtensions, QStringList())
// The generic kinds of data, images, text, video and audio, by their MIME names ("image/*" is
// the form desktop entries use for any image). Folders have no entry: here a folder and a
// package are both "inode/directory".
VKL_STATIC(MimeSubtypes, utiSubtypes, MimeSubtypes{
    {QStringLiteral("application/octet-stream"),
     {QStringLiteral("text/plain"), QStringLiteral("image/*")}},
    {QStringLiteral("image/*"),
     {QStringLiteral("image/jpeg"), QStringLiteral("image/tiff"), QStringLiteral("image/jp2"),
      QStringLiteral("image/x-pict"), QStringLiteral("image/png"), QStringLiteral("image/bmp"),
      QStringLiteral("image/x-icns"), QStringLiteral("image/svg+xml"),
      QStringLiteral("image/x-xbitmap")}},
    {QStringLiteral("text/plain"), {QStringLiteral("text/html"), QStringLiteral("text/plain")}},
    {QStringLiteral("video/*"),
     {QStringLiteral("video/mpeg"), QStringLiteral("video/mp4"), QStringLiteral("video/dv"),
      QStringLiteral("video/x-msvideo"), QStringLiteral("video/3gpp"), QStringLiteral("video/3gpp2"),
      QStringLiteral("video/x-ms-wmv"), QStringLiteral("application/vnd.rn-realmedia")}},
    {QStringLiteral("audio/*"),
     {QStringLiteral("audio/mpeg"), QStringLiteral("audio/mp4"),
      QStringLiteral("audio/vnd.rn-realaudio"), QStringLiteral("audio/basic"),
      QStringLiteral("audio/x-aifc"), QStringLiteral("audio/x-aiff"), QStringLiteral("audio/midi"),
      QStringLiteral("audio/ac3"), QStringLiteral("audio/x-wav")}},
})

VKL_STATIC(QString, mobileDocumentsPath, homeJoined(QStringLiteral("Library/Mobile Documents/")))
VKL_STATIC(QString, iCloudDrivePath,
           homeJoined(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs/")))
VKL_STATIC(QString, iCloudDriveTrashPath,
           homeJoined(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs/.Trash/")))
VKL_STATIC(QUrl, applicationsURL, [] {
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // An unset variable reads as an empty string, so unset and empty both get the standard
    // folders.
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // Earlier folders win. Empty parts are skipped because they would otherwise test
    // "/applications" at the root: "/opt/share::/usr/share" tries two folders, not three.
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString applications = dir + QStringLiteral("/applications");
        if (QFileInfo(applications).isDir())
            return QUrl::fromLocalFile(applications);
    }
    // Reached when none of the folders listed has an "applications" folder; this path is returned
    // without checking that it exists.
    return QUrl::fromLocalFile(QStringLiteral("/usr/share/applications"));
}())
VKL_STATIC(QUrl, dropsURL, QUrl::fromLocalFile(platform::runtimeFolder() + QStringLiteral("/Drops")))
// clang-format on

#undef VKL_OPTION
#undef VKL_STATIC

QFont VKLConf::pathFont()
{
    // Asked of Qt on each call, unlike the statics above, which keep their first value.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(13);
    return font;
}

// Queries the standard folders again on each call, while pinHomeUrls() keeps the list from its
// first use as its default. The folders are not checked, so an entry may name one that does not
// exist.
QStringList VKLConf::defaultPinnedHomeURLs()
{
    const QStandardPaths::StandardLocation places[] = {
        QStandardPaths::DesktopLocation,   QStandardPaths::DownloadLocation,
        QStandardPaths::DocumentsLocation, QStandardPaths::MoviesLocation,
        QStandardPaths::MusicLocation,     QStandardPaths::PicturesLocation};
    QStringList urls;
    for (auto place : places)
        urls.append(folderUrlString(QStandardPaths::writableLocation(place)));
    urls.append(folderUrlString(platform::realHomeDirectory()));
    // applicationsURL() has no final "/", so it goes back to a path and through folderUrlString()
    // to get the same form as the other entries.
    urls.append(folderUrlString(applicationsURL().toLocalFile()));
    return urls;
}

// Bookmarks. ---------------------------------------------------------------------------------

namespace {

const QString kTagPrefix = QStringLiteral("tag:");

QString normalizedBookmark(const QString& bookmark)
{
    if (bookmark.startsWith(kTagPrefix) || bookmark.endsWith(QLatin1Char('/')))
        return bookmark;
    return bookmark + QLatin1Char('/');
}

void storeBookmarks(const QStringList& bookmarks)
{
    // Stored before the signal, so a directly connected slot that reads the option again sees the
    // new list.
    VKLConf::cachedFavoriteUrls().set(bookmarks);
    Q_EMIT VKLSidebarListChanges::shared().favoriteUrlsChanged();
}

} // namespace

bool VKLConf::toggleFavoriteURL(const QString& bookmark)
{
    QStringList bookmarks = cachedFavoriteUrls().value();
    const QString normalized = normalizedBookmark(bookmark);
    // The index is taken before the edit and also decides the answer. With "a/" and "b/" stored,
    // toggling "b" finds 1, leaves "a/" and returns false; toggling it again finds -1, gives "b/",
    // "a/" and returns true. Display names are not touched, so a bookmark added again gets its old
    // name back.
    const qsizetype found = bookmarks.indexOf(normalized);
    if (found >= 0)
        bookmarks.removeAt(found);
    else
        bookmarks.prepend(normalized);
    storeBookmarks(bookmarks);
    return found < 0;
}

bool VKLConf::isFavoriteURL(const QString& bookmark)
{
    return cachedFavoriteUrls().value().contains(normalizedBookmark(bookmark));
}

void VKLConf::moveFavoriteURL(const QString& oldPath, const QString& newPath)
{
    QStringList bookmarks = cachedFavoriteUrls().value();
    // The list holds URL strings, so the plain path is converted before the search. The match is
    // on the whole string: bookmarks of folders inside the moved one are not changed.
    const qsizetype found = bookmarks.indexOf(folderUrlString(oldPath));
    if (found < 0)
        return;
    bookmarks[found] = folderUrlString(newPath);
    storeBookmarks(bookmarks);
}

// The key is used as given, without normalizedBookmark(), and favoriteDisplayName() looks it up
// the same way. Pass the stored form, with its final "/" for a folder, or the name will not be
// found.
void VKLConf::setFavoriteAlias(const QString& bookmark, const std::optional<QString>& name)
{
    QMap<QString, QString> aliases = cachedFavoriteUrlAlias().value();
    // No value and an empty string differ: the first removes the entry, the second is stored and
    // then shown as an empty name.
    if (name)
        aliases.insert(bookmark, *name);
    else
        aliases.remove(bookmark);
    cachedFavoriteUrlAlias().set(aliases);
}

QString VKLConf::favoriteDisplayName(const QString& bookmark)
{
    const QMap<QString, QString> aliases = cachedFavoriteUrlAlias().value();
    // Both iterators must come from the one local map, as iterators of different copies cannot be
    // compared.
    if (auto alias = aliases.constFind(bookmark); alias != aliases.constEnd())
        return *alias;
    // Has to come before the URL parsing, because "tag:Red" is also a valid URL with the scheme
    // "tag". The text after the four-character prefix, "Red", is returned undecoded.
    if (bookmark.startsWith(kTagPrefix))
        return bookmark.mid(kTagPrefix.size());
    // Named without asking the disk: the sidebar names every bookmark at each rebuild.
    const QUrl url(bookmark, QUrl::StrictMode);
    // A plain path without a scheme is valid too, but not a local file, so it is named from its
    // decoded path, where "%20" reads as a space. Text that strict parsing rejects is named as it
    // stands.
    if (url.isValid()) {
        if (url.isLocalFile())
            return shownName(platform::pathFromFileUrl(url));
        return lastPathComponent(url.path(QUrl::FullyDecoded));
    }
    return lastPathComponent(bookmark);
}
