#pragma once

#include "VKLAppType.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// One quick launcher: a command that hands the active pane's selection to an application or
// to a Service. Shared (the group, the toolbar items and the editor hold the same object) and
// changed in place by the editor. Main thread.
struct VKLQuickLauncher {
    VKLAppType type = VKLAppType::app;
    // app: an absolute path (a desktop entry file, or any other program) or a desktop-file ID;
    // service: the Service's id, "<desktop-file ID>/<action>".
    QString cmd;
    std::optional<QString> name;
    std::optional<QString> icon; // an image file
    // What to open: absolute paths, URL strings, "$selections", "$workspace_root".
    std::optional<QStringList> files;
    // Launch arguments (appended to the command line), with the same placeholders.
    std::optional<QStringList> args;

    bool operator==(const VKLQuickLauncher&) const = default;

    // Runs it on a pane's folder and selection (both absent without an active pane).
    void launch(const std::optional<QString>& workspaceRoot,
                const std::optional<QStringList>& selections) const;
    // Its own icon file, else its application's (or its Service's application's) icon, else
    // the generic application icon.
    QIcon iconImage() const;
};

using VKLQuickLauncherPtr = std::shared_ptr<VKLQuickLauncher>;
