#pragma once

#include <QString>
#include <optional>

// Which program the desktop opens folders with: the default application of
// "inode/directory" in the mimeapps.list files, asked through xdg-mime. Main thread; the
// query blocks for at most a few seconds.
class VKLDefaultFolderViewer {
public:
    VKLDefaultFolderViewer() = delete;

    // The desktop-entry file name of this program, under which it is registered.
    static const QString& ownDesktopEntryId(); // "com.tessalwick.tarnix.desktop"

    // The desktop-entry id of the default folder viewer ("org.gnome.Nautilus.desktop"), empty
    // when none is set; nothing when the query fails.
    static std::optional<QString> defaultFolderViewer();
    // Whether that viewer is this program (ignoring case).
    static bool isDefaultFolderViewer();
    // Whether a viewer of that id is this program (ignoring case).
    static bool isOwn(const std::optional<QString>& viewer);
};
