/*
 * Turns a pane's saved record into values it can use, and column widths back into their stored
 * form. Values that are missing or out of range are replaced or clamped, or come back as none
 * where the caller has to decide. Paths become entries through one function, shared by history and
 * navigation.
 */
#include "VKLSpaceSquareRecord.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Model/VKLTagEntry.h"
#include "Trash/VKLTrashEntry.h"

#include <algorithm>
#include <climits>

namespace VKLSpaceSquareRecord {

std::optional<VKLSpaceViewType> shownViewType(qint64 raw)
{
    // The range is tested on the raw number, before the cast, so no unknown value becomes a view
    // type.
    if (raw < qint64(VKLSpaceViewType::icons) || raw > qint64(VKLSpaceViewType::columns))
        return std::nullopt;
    return static_cast<VKLSpaceViewType>(raw);
}

VKLSpaceViewType defaultViewType()
{
    return shownViewType(VKLConf::defaultView().value()).value_or(VKLSpaceViewType::list);
}

VKLSpaceViewType restoredViewType(const VKLSpaceData& record)
{
    return shownViewType(record.viewType).value_or(defaultViewType());
}

qsizetype restoredHistoryIndex(const VKLSpaceData& record, qsizetype count)
{
    // With 3 entries, an index of 7 gives 2 and -1 gives 0. The outer max is for an empty history,
    // where count - 1 is -1 and the result is still 0.
    return std::max<qint64>(0,
                            std::min<qint64>(count - 1, std::max<qint64>(0, record.historyIndex)));
}

QString restoredRootPath(const VKLSpaceData& record)
{
    return record.startPath ? *record.startPath : record.root;
}

std::vector<VKLFileEntryPtr> restoredHistory(const VKLSpaceData& record, bool hiddenVisible)
{
    std::vector<VKLFileEntryPtr> entries;
    // Neither children nor preparation are asked for, which keeps restoring a long history cheap.
    for (const QString& path : record.histories)
        entries.push_back(navigationEntry(path, hiddenVisible, false, false));
    return entries;
}

int restoredLod(const VKLSpaceData& record)
{
    // A missing level counts as 0; clamping comes before the cast so that a huge stored number
    // cannot wrap.
    return int(std::clamp<qint64>(record.lod.value_or(0), INT_MIN, INT_MAX));
}

std::optional<QHash<QString, double>> restoredColumnWidths(const VKLSpaceData& record)
{
    std::optional<QHash<QString, double>> widths;
    if (record.columnWidths) {
        widths.emplace();
        for (auto it = record.columnWidths->begin(); it != record.columnWidths->end(); ++it)
            widths->insert(it.key(), it.value());
    }
    return widths;
}

std::optional<QMap<QString, double>>
storedColumnWidths(const std::optional<QHash<QString, double>>& widths)
{
    // An empty map is stored as none, the same as no widths at all.
    if (!widths || widths->isEmpty())
        return std::nullopt;
    QMap<QString, double> map;
    for (auto it = widths->begin(); it != widths->end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

std::optional<VKLSortOptions> restoredSort(const VKLSpaceData& record)
{
    if (!record.sortColumn)
        return std::nullopt;
    // An unknown column drops the whole sort, including any stored flags.
    const auto column = spaceViewColumnIdFromRawValue(*record.sortColumn);
    if (!column)
        return std::nullopt;
    return VKLSortOptions{
        *column, record.sortAscend.value_or(VKLConf::defaultSortAscend().value()),
        record.sortFoldersOnTop.value_or(VKLConf::defaultSortFoldersOntop().value())};
}

VKLFileEntryPtr navigationEntry(const QString& path, bool hiddenVisible, bool loadChildren,
                                bool prepare)
{
    // Tag and trash locations are recognised before the path is taken for a file. `loadChildren`
    // and `prepare` only reach plain file entries.
    if (path.startsWith(QLatin1String("tag:")))
        return VKLTagEntry::make(path, false, hiddenVisible);
    if (VKLTrashEntry::isTrashLocation(path))
        return VKLTrashEntry::make(hiddenVisible);
    return VKLFileEntry::make(path, nullptr, loadChildren, hiddenVisible, prepare);
}

QString enclosingFolder(const QString& path)
{
    if (path == QLatin1String("/"))
        return path;
    // "/a/b" gives "/a"; a path whose parent is empty or the path itself gives "/".
    const QString parent = parentPath(path);
    return parent == path || parent.isEmpty() ? QStringLiteral("/") : parent;
}

} // namespace VKLSpaceSquareRecord
