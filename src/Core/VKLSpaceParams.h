#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A request to show one folder in a pane, optionally with items of it selected and with hidden
// files visible. Made by spaceParamsForPaths.
struct VKLSpaceParams {
    QString folder;
    std::optional<QStringList> selections;
    bool showHidden = false;

    bool operator==(const VKLSpaceParams&) const = default;
};

// One request per distinct folder for paths handed over from outside. With
// `showFolderAsRoot`, an existing folder that is not a package becomes a request of its own
// (nothing selected); every other path is selected in a request for its parent folder ("/"
// for a path without one), which then shows hidden files when a selected item is hidden. The
// requests come in the order their folders first appear.
QList<VKLSpaceParams> spaceParamsForPaths(const QStringList& paths, bool showFolderAsRoot);
