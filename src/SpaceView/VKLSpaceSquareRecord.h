#pragma once

#include "Core/VKLSpaceData.h"
#include "Core/VKLSpaceViewType.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLSortOptions.h"

#include <QHash>
#include <QMap>
#include <optional>
#include <vector>

// The pane's side of its saved record, without the pane: which view type, history place,
// root and sort a record restores, and the entries a pane navigates to.
namespace VKLSpaceSquareRecord {

// A view type a pane can show (icons, list, columns): none is no content view at all, so a
// stored 0 counts as out of range like 7 does.
std::optional<VKLSpaceViewType> shownViewType(qint64 raw);
// "settings_default_view" as a shown type; anything else (0 included) is list.
VKLSpaceViewType defaultViewType();
// The record's view type when it is shown, else the default.
VKLSpaceViewType restoredViewType(const VKLSpaceData& record);

// The record's history index, raised to 0 and capped at the last of `count` entries.
qsizetype restoredHistoryIndex(const VKLSpaceData& record, qsizetype count);
// The history a record restores: an unprepared entry for each path (asked when shown).
std::vector<VKLFileEntryPtr> restoredHistory(const VKLSpaceData& record, bool hiddenVisible);
// The record's level of detail, clamped into an int.
int restoredLod(const VKLSpaceData& record);
// The column widths a record restores, and those a pane stores (none when it has none).
std::optional<QHash<QString, double>> restoredColumnWidths(const VKLSpaceData& record);
std::optional<QMap<QString, double>>
storedColumnWidths(const std::optional<QHash<QString, double>>& widths);
// Where the pane reopens: its start path when it has one, else the saved root.
QString restoredRootPath(const VKLSpaceData& record);
// The sort a record gives its root: only with a known column; missing flags from the settings.
std::optional<VKLSortOptions> restoredSort(const VKLSpaceData& record);

// The entry a pane shows for a path: a tag entry for "tag:" paths, else a file entry without
// parent (prepared unless `prepare` is false). Both with the pane's hidden flag.
VKLFileEntryPtr navigationEntry(const QString& path, bool hiddenVisible, bool loadChildren,
                                bool prepare = true);
// The folder of an item ("/" when it has none), as reveal and drops show it.
QString enclosingFolder(const QString& path);

} // namespace VKLSpaceSquareRecord
