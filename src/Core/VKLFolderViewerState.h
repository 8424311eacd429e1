#pragma once

#include "Platform/Desktop/DesktopEntryIndex.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the Open Mode settings show of the desktop's default folder viewer, and the two
// commands that make this program the viewer and give the role back. Reading it takes every
// installed desktop entry, so it belongs on a worker thread; the result is a plain value.
struct VKLFolderViewerState {
    std::optional<QString> viewerId; // desktop-entry ID of the current viewer
    QString viewerName;              // its name, "File Manager" when none is known
    QString viewerIcon;              // its theme icon name or icon path
    QString setupCommand;
    // Sets the viewer the desktop has without the user's own mimeapps.list; empty when no
    // other viewer is installed.
    QString restoreCommand;

    static VKLFolderViewerState
    read(const platform::DesktopEntryIndex& index = platform::DesktopEntryIndex(),
         const QStringList& configFolders = platform::xdgConfigFolders(),
         const QStringList& desktops = platform::xdgCurrentDesktops());
    // The word as the shell reads it back unchanged: as it is when made of safe characters,
    // else in single quotes.
    static QString shellQuoted(const QString& word);
    static QString defaultCommand(const QString& desktopId);
};
