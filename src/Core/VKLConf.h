#pragma once

#include "VKLOption.h"
#include "VKLTerminalOption.h"

#include <QDateTime>
#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Every setting of the program as a typed option, and the program's fixed names, paths, sizes
// and lists. Each static is made on its first use (thread-safe) and then kept, so a computed
// default (the home folder, the current date, the system's terminal) is fixed from then on.
// Settings are read through their option on every use, never cached by the caller.
//
// Writing a setting: option.set(value), then, when the option's comment names a signal, emit
// it (VKLSettingsChanges, VKLSidebarListChanges).
// option.reset() removes the key, so the default reads again.
class VKLConf {
public:
    VKLConf() = delete;

    using Integer = VKLOption<qlonglong>;
    using Boolean = VKLOption<bool>;
    using String = VKLOption<QString>;
    using Float = VKLOption<double>;
    using Date = VKLOption<QDateTime>;
    using Strings = VKLOption<QStringList>;
    using Integers = VKLOption<QList<qlonglong>>;
    using StringLists = VKLOption<QList<QStringList>>;
    using StringMap = VKLOption<QMap<QString, QString>>;

    // --- Options. "Announced by" names the signal a writer emits after storing. ---

    // 1 light, 2 dark, any other value follows the desktop.
    static const Integer& appearance();
    // Pane layout (0-11) of new workspaces.
    static const Integer& defaultLayout();
    // View type of new panes: 1 icons, 2 list, 3 columns.
    // Announced by VKLSettingsChanges::defaultViewChanged.
    static const Integer& defaultView();
    // Column raw value ("Date Modified", ...) a folder is sorted by when it inherits no sort.
    static const String& defaultSortColumn();
    static const Boolean& defaultSortAscend();
    static const Boolean& defaultSortFoldersOntop();
    // Announced by VKLSettingsChanges::currentViewBorderVisibleChanged.
    static const Boolean& currentViewBorderVisible();
    // Path of the terminal program folders open in; empty means none chosen.
    // Announced by VKLSettingsChanges::terminalAppChanged.
    static const VKLTerminalOption& terminalApp();
    // Path of the editor program items open in; empty means none chosen.
    // Announced by VKLSettingsChanges::editorAppChanged.
    static const String& editorApp();
    // Return key in a pane: 1 opens the selection, other values start renaming it.
    static const Integer& pressEnterKey();
    // Announced by VKLSettingsChanges::filenameFontsizeChanged.
    static const Float& filenameFontsize();
    // Announced by VKLSettingsChanges::showItemBriefInfoChanged.
    static const Boolean& showItemBriefInfo();
    // Names of the new-file templates, in menu order.
    static const Strings& newfileTemplates();
    // Path-bar pop-up on hover: 2 any segment, 1 only the expand button, 0 never.
    static const Integer& addressSegmentAutoExpand();
    // Target of new items and pastes: 1 the single selected folder, else the pane's folder.
    static const Integer& actionTarget();
    static const Boolean& escapeToDeselect();
    static const Boolean& soundEffectOn();
    // Archive filters: 1 macos, 2 windows, 3 git, 4 svn, 5 hidden.
    static const Integers& compressFilter();
    // Folder a pane shows when it has none of its own; the real home folder by default.
    static const String& defaultDirectory();
    // Announced by VKLSettingsChanges::workspaceStatusbarEntryChanged.
    static const Boolean& workspaceStatusbarEntry();
    // Announced by VKLSettingsChanges::appStatusbarEntryChanged.
    static const Boolean& appStatusbarEntry();
    static const String& fileArchiveDestinationFolder();
    // ZIP entries: 0 stored, other values deflated.
    static const Integer& fileArchiveMethod();
    // After archiving: 0 keep the items, 1 move them to the trash, 2 delete them.
    static const Integer& fileArchiveAfterArchivingOperation();
    // Announced by VKLSettingsChanges::showIconThumbMinSizeChanged.
    static const Float& showIconThumbMinSize();
    // Announced by VKLSettingsChanges::showIconThumbMediaAlwaysChanged.
    static const Boolean& showIconThumbMediaAlways();
    // Announced by VKLSettingsChanges::spaceBottomStatusbarVisibleChanged.
    static const Boolean& spaceBottomStatusbarVisible();
    // Announced by VKLSettingsChanges::spaceviewColumnsChanged.
    static const Strings& spaceviewColumns();
    // Announced by VKLSettingsChanges::calculateAllSizesChanged.
    static const Boolean& calculateAllSizes();
    // Workspace that receives folders opened from outside; empty means new workspaces.
    static const String& openToWorkspace();
    // A folder opened from outside: 0 shown as the pane's folder, else selected in its parent.
    static const Integer& openFolderDisplayMode();
    static const Boolean& keepHiddenVisible();
    // Digests of the checksum window: 0 md5, 1 sha1, 2 sha256, 3 sha224, 4 sha384, 5 sha512,
    // 6 crc32.
    static const Integers& fileHashDefaultTypes();
    // Second line in the column view: 1 information text, 2 calculated size, else none.
    // Announced by VKLSettingsChanges::columnExtraInfoTypeChanged.
    static const Integer& columnExtraInfoType();
    // Announced by VKLSidebarListChanges::pinHomeUrlsChanged.
    static const Strings& pinHomeUrls();
    // Announced by VKLSidebarListChanges::pinIcloudUrlsChanged.
    static const Strings& pinIcloudUrls();
    // Announced by VKLSidebarListChanges::pinTagsChanged.
    static const Strings& pinTags();
    // Announced by VKLSettingsChanges::sidebarShowLocationsChanged.
    static const Boolean& sidebarShowLocations();
    // Announced by VKLSidebarListChanges::sidebarIgnoreLocationsChanged.
    static const Strings& sidebarIgnoreLocations();
    static const Boolean& showFileUndoRedoMessage();
    static const Boolean& markCuttingFiles();
    // Double click on empty space: 1 goes to the enclosing folder, else nothing.
    static const Integer& doubleClickBlankAction();
    // Action identifiers of the pane context menu; "com.tessalwick.tarnix.separator" is a
    // separator.
    static const Strings& enabledContextMenuItems();
    static const Integer& serviceMenuExpandMaxCount();
    static const Boolean& alwaysShowDockIcon();
    static const Boolean& showWorkspaceWindowHere();
    static const Strings& cachedOpenSpaceNames();
    // One list of workspace names per group of tabbed windows; by default one empty group.
    static const StringLists& cachedOpenSpaceTabNames();
    static const Strings& cachedSelectedApps();
    // Bookmarks, newest first. Announced by VKLSidebarListChanges::favoriteUrlsChanged.
    static const Strings& cachedFavoriteUrls();
    static const StringMap& cachedFavoriteUrlAlias();
    static const Integer& cachedAppReviewPromptedCount();
    static const String& cachedAppReviewLastVersion();
    // By default the moment the option was first used.
    static const Date& cachedAppReviewLastTime();
    // Address the feedback mail goes to; empty (the default) means no mail is composed.
    static const String& supportEmail();

    // --- Bookmarks. ---
    // A bookmark is the file-URL string of a folder, ending in "/", or "tag:" + a tag's name;
    // they are kept in cachedFavoriteUrls(), newest first, their display names in
    // cachedFavoriteUrlAlias(). Main thread.

    // Removes the bookmark when it is present, else adds it at the front; answers whether it
    // was added. A string without "tag:" gets a final "/" first. Emits
    // VKLSidebarListChanges::favoriteUrlsChanged.
    static bool toggleFavoriteURL(const QString& bookmark);
    static bool isFavoriteURL(const QString& bookmark);
    // After an item moved from one plain path to another: the bookmark of the old folder, when
    // there is one, names the new folder in its place. Emits favoriteUrlsChanged
    // only then. A display name is not carried over.
    static void moveFavoriteURL(const QString& oldPath, const QString& newPath);
    // The bookmark string of a folder: its file-URL string, ending in "/".
    static QString folderUrlString(QString path);
    // Sets or (without a name) removes the display name; nothing is posted.
    static void setFavoriteAlias(const QString& bookmark, const std::optional<QString>& name);
    // The display name, else a tag's name, else the folder's name.
    static QString favoriteDisplayName(const QString& bookmark);

    // --- Constants. ---

    static const QString& defaultSpaceName();   // localized "Default"
    static const QString& newSpaceNameFormat(); // localized "My Workspace %d"
    static const QString& untitledFileName();   // localized "untitled.txt"
    // The data folder: $XDG_DATA_HOME/Tarnix, without a trailing "/".
    static const QString& appDataPath();

    // The names under which a setting means the desktop's default terminal: Debian's
    // alternatives name "x-terminal-emulator" (entry 0) and its usual path (entry 1).
    static const QStringList& builtinTerminalPaths();
    // Where the desktop's default terminal is on this system, looked up when first asked:
    // "x-terminal-emulator" on PATH, else the desktop's preferred or a common terminal
    // (platform::defaultTerminalProgram), else entry 1 of builtinTerminalPaths.
    static const QString& systemTerminalPath();
    // Whether systemTerminalPath() has been looked up, so asking for it costs nothing.
    static bool systemTerminalPathKnown();
    // Terminal and editor programs offered in the preferences (the ones present are shown).
    static const QStringList& terminalApps();
    static const QStringList& editorApps();

    static constexpr double sidebarMinWidth = 150.0;
    static constexpr double sidebarMaxWidth = 300.0;
    static constexpr double sidebarDefaultWidth = 180.0;
    // A moved divider snaps to a reference size within this distance.
    static constexpr double handySplitViewStep = 10.0;

    // The desktop's general font at 13 points (needs a running QGuiApplication).
    static QFont pathFont();
    // The moment this was first asked for.
    static const QDateTime& launchDate();
    // Extensions of folders shown and opened as single items, lower case. None here: Linux has
    // no bundles, so a folder named "Thing.app" is an ordinary folder and opens as one.
    static const QStringList& packageExtensions();
    // For the application index: a MIME type an application may declare, and the further
    // types that count as matching it (one level; MIME inheritance covers the rest).
    static const QMap<QString, QStringList>& utiSubtypes();

    // iCloud folders under the real home folder, each ending in "/". They do not exist here;
    // code that looks for them finds nothing.
    static const QString& mobileDocumentsPath();
    static const QString& iCloudDrivePath();
    static const QString& iCloudDriveTrashPath();
    // The system's folder of application entries (the first of $XDG_DATA_DIRS that holds an
    // "applications" folder, else /usr/share/applications).
    static const QUrl& applicationsURL();
    // Where files dropped from other programs are received: "Drops" in our runtime folder.
    static const QUrl& dropsURL();

    // The default of pinHomeUrls: file-URL strings, each ending in "/", of the desktop,
    // downloads, documents, videos, music and pictures folders, the home folder and the
    // applications folder.
    static QStringList defaultPinnedHomeURLs();
};
