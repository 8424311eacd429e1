#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <optional>

// The columns of a pane's list and the keys its folders sort by. Settings and workspace files
// store a column by its raw value.
enum class VKLSpaceViewColumnId {
    name,
    modified,
    size,
    kind,
    lastOpened,
    added,
    created,
    tags,
    dimensions,
    duration,
    // Only the Trash has these: where an item was and when it was trashed.
    originalLocation,
    dateDeleted,
};

inline constexpr std::array kAllSpaceViewColumnIds{
    VKLSpaceViewColumnId::name,       VKLSpaceViewColumnId::modified,
    VKLSpaceViewColumnId::size,       VKLSpaceViewColumnId::kind,
    VKLSpaceViewColumnId::lastOpened, VKLSpaceViewColumnId::added,
    VKLSpaceViewColumnId::created,    VKLSpaceViewColumnId::tags,
    VKLSpaceViewColumnId::dimensions, VKLSpaceViewColumnId::duration,
};

// The columns only the Trash shows; no folder offers them.
inline constexpr std::array kTrashOnlyColumnIds{
    VKLSpaceViewColumnId::originalLocation,
    VKLSpaceViewColumnId::dateDeleted,
};

// "Name", "Date Modified", "Size", "Kind", "Date Last Opened", "Date Added", "Date Created",
// "Tags", "Dimensions", "Duration", "Original Location", "Date Deleted".
QString rawValue(VKLSpaceViewColumnId column);
// The column with that raw value (exact match); none for any other text.
std::optional<VKLSpaceViewColumnId> spaceViewColumnIdFromRawValue(const QString& raw);

// The title every view shows for a column: the translation of its raw value ("Date Modified"),
// the raw value itself where no translation is installed. Built once, on first use.
const QHash<VKLSpaceViewColumnId, QString>& columnTitleTable();
// The column's title; present for every column.
std::optional<QString> columnTitle(VKLSpaceViewColumnId column);
// The column whose title is exactly `title`; none for any other text.
std::optional<VKLSpaceViewColumnId> spaceViewColumnIdFromTitle(const QString& title);
