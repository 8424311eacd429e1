#pragma once

#include "Vocabulary/VKLActionType.h"

#include <QList>
#include <QString>
#include <QStringList>

// The context menu of the search results as a plain list: what a secondary click on selected
// results offers, in order. The parts filled from the application index ("Open With", "Share",
// the Services) are places the menu builder fills in.
struct VKLSearchMenuItem {
    enum class Kind { command, separator, openWith, share, services };
    Kind kind = Kind::command;
    VKLActionType action = VKLActionType::None;
    QString title;

    bool operator==(const VKLSearchMenuItem&) const = default;
};

struct VKLSearchMenuFacts {
    QStringList selected;     // the selected paths, in row order
    bool terminalSet = false; // a terminal program is chosen
    bool editorSet = false;   // an editor program is chosen
    bool singleExistingFolder = false;
    bool folderBookmarked = false; // that folder's file URL is in the bookmarks
};

QList<VKLSearchMenuItem> searchMenuItems(const VKLSearchMenuFacts& facts);
// The bookmark text of a folder: its file URL with a final "/".
QString folderBookmark(const QString& folder);
