#pragma once

#include "VKLQuickLauncher.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>

// The placeholders of a launcher's lists filled in for a pane: "$selections" becomes the
// selected paths, "$workspace_root" the pane's folder; without a pane they are ordinary
// entries. Entries are compared whole and exactly.
namespace VKLQuickLauncherExpansion {

// The items to open, in order: file URLs for paths (an entry starting with "/"), other
// entries parsed as URL strings (skipped when they do not parse).
QList<QUrl> files(const VKLQuickLauncher& launcher, const std::optional<QString>& workspaceRoot,
                  const std::optional<QStringList>& selections);
// The launch arguments, each entry one argument (no splitting, quoting or "~").
QStringList arguments(const VKLQuickLauncher& launcher, const std::optional<QString>& workspaceRoot,
                      const std::optional<QStringList>& selections);

} // namespace VKLQuickLauncherExpansion
