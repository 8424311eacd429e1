#pragma once

#include "VKLDraggingInfo.h"
#include "VKLSpaceParams.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace platform {
struct DesktopEntry;
}

// General helpers shared by every subsystem; all static.
class VKLUtils {
public:
    VKLUtils() = delete;

    // The home folder of the user's account (from the user database, $HOME as the fallback),
    // worked out on the first call and kept. Every "home" of the settings and paths means it.
    static QString realHomeDirectory();

    // Free names. They only look at the file system; the caller creates the item right after.

    // A path where nothing exists yet for an item that is to be created at `path`: the path
    // itself when it is free, else a numbered name beside it ("report.txt" gives
    // "report 2.txt", then "report 3.txt"; a counter the name already has is replaced).
    static QString uniqueName(const QString& path);
    // The first free path of the form base + " " + number + extension, counting up from
    // `number`; the extension includes its ".".
    static QString uniquePath(const QString& base, const std::optional<QString>& extension,
                              qint64 number);

    // Selections.

    // The paths that lie inside no other path of the list, sorted; fewer than two paths come
    // back as they are.
    static QStringList topLevelPaths(const QStringList& paths);
    // The same for any items that have a path (file entries), sorted by path.
    template <class Entry, class PathOf>
    static QList<Entry> topLevelEntries(const QList<Entry>& entries, PathOf pathOf)
    {
        QStringList paths;
        paths.reserve(entries.size());
        for (const Entry& entry : entries)
            paths.append(pathOf(entry));
        QList<Entry> kept;
        for (qsizetype index : topLevelIndexes(paths))
            kept.append(entries[index]);
        return kept;
    }
    // The longest text all paths begin with that ends in "/" ("" when they share none). For a
    // single path its folder with the final "/". An empty list gives "".
    static QString commonParentPath(const QStringList& paths);

    // A fresh unique identifier without "-".
    static QString temporaryName();

    // Helper processes.

    // Starts the program with the arguments (no shell is involved) and waits at most
    // `timeoutMs` for it to finish; answers what it wrote to standard output when that is
    // UTF-8, and nothing when it could not start, took too long (it is then stopped) or wrote
    // something else.
    static std::optional<QString> runTask(const QString& path, const QStringList& arguments = {},
                                          int timeoutMs = 5000);

    // --- Opening, revealing, launching, icons, tags and mail ----------------------------------
    // (VKLUtilsOpening.cpp, VKLUtilsIcons.cpp, VKLUtilsTags.cpp, VKLUtilsMail.cpp). Main thread:
    // alerts go through platform::AlertPresenter, processes through platform::ProcessRunner
    // (argument lists, never a shell), URLs and the file browser through platform::SystemDesktop.

    // Puts paths handed over by other programs into workspace windows: all into the workspace
    // of "settings_open_to_workspace" at once when it names one, else into new workspaces of
    // the default layout, as many requests per workspace as the layout has panes, each new
    // window made 0.1 s later on the main thread.
    static void openPaths(const QStringList& paths, bool showFolderAsRoot);
    // Opens the new workspace's window, narrows its layout to the number of requests and gives
    // them to its panes.
    static void showSpaceWindow(const QString& name, const QList<VKLSpaceParams>& requests);
    // Shows the items selected in their folders: in our own windows when we are the desktop's
    // folder viewer, else in the system's file browser (their folders opened when it fails).
    static void reveal(const QStringList& paths);
    // Each file with the application the user's file associations give its type; files that
    // go to the same application reach it together. A file without one goes to the desktop.
    static void open(const QStringList& paths);
    // The files with a chosen application; false (after an alert) when it cannot be started.
    static bool openWithApplication(const QStringList& paths,
                                    const platform::DesktopEntry& application);
    // The files with the program of "settings_editor_app"; nothing when it names none.
    static void openInEditor(const QStringList& paths);
    // Sends the files (folders and "tag:" paths left out) to the default printer.
    static void print(const QStringList& paths);
    // A terminal in the folder of each path (the path itself when it is a folder), with the
    // program of "settings_terminal_app", or the desktop's terminal when that is empty.
    static void openTerminal(const QStringList& paths);
    // Runs a desktop action of an application with the paths. The name is "<application>/
    // <action>", each part the desktop-file ID (with or without ".desktop") or the displayed
    // name. False for no paths or an unknown action.
    static bool performService(const QString& name, const QStringList& paths);
    // Move when the first dragged file lies on the target's volume and the source allows a
    // move, else copy when allowed; across volumes the other way round. Link when the source
    // allows neither but linking.
    static Qt::DropAction dragOperation(const VKLDraggingInfo& info, const QString& target);
    // False when the target folder is one of the dragged folders or lies inside one.
    static bool canDrop(const VKLDraggingInfo& info, const QString& target);

    // The icon file of an application: a desktop entry's file or a program's entry. None when
    // there is no such application or its icon file is not found.
    static std::optional<QString> appIconPath(const QString& application);
    // The application's icon, else the desktop's generic application icon.
    static QIcon appIcon(const QString& application);
    // Writes the tags to the file's "user.xdg.tags" attribute (none or an empty list removes
    // it) and announces them with VKLFileChanges::fileTagsChanged; on failure an alert and false.
    static bool setTags(const QUrl& url, const std::optional<QStringList>& tags);
    // The file's tag names, empty for a file without tags. Absent when they cannot be read,
    // after the same alert as a failed write when `alertOnFailure` asks for it.
    static std::optional<QStringList> readTags(const QUrl& url, bool alertOnFailure);
    // Hands a feedback message to the user's mail program, addressed to the setting
    // "settings_support_email"; nothing happens while that is empty.
    static void sendFeedbackMail(const QString& subject, const std::optional<QString>& body = {});

private:
    // The positions of the top-level paths, in sorted order.
    static QList<qsizetype> topLevelIndexes(const QStringList& paths);
};
