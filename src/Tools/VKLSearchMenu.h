#pragma once

#include "App/VKLActionType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The context menu of the search results as a plain description: what a secondary click on
// selected results offers, in order. The window turns it into a QMenu.
struct VKLSearchMenuItem {
    enum class Kind { command, separator };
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
// Whether choosing the action closes the search window afterwards.
bool searchMenuActionCloses(VKLSearchMenuItem::Kind kind, VKLActionType action);
// The bookmark text of a folder: its file URL with a final "/".
QString folderBookmark(const QString& folder);
