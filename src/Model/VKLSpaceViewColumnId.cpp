/*
 * Converts list columns to and from two kinds of text: fixed raw values for storage and translated
 * titles for display. A raw value is read back by trying each column in turn, while titles come
 * from a table built once and shared by both title functions. A new column needs a case in the
 * switch, a row in the title table and a place in one of the two column arrays, or some lookup
 * will miss it.
 */
#include "VKLSpaceViewColumnId.h"

#include <QCoreApplication>

QString rawValue(VKLSpaceViewColumnId column)
{
    // These strings stand in saved settings and workspace files, so changing one makes files
    // written earlier name no column. There is no default case, which lets a compiler warn when an
    // enumerator is left out.
    switch (column) {
    case VKLSpaceViewColumnId::name:
        return QStringLiteral("Name");
    case VKLSpaceViewColumnId::modified:
        return QStringLiteral("Date Modified");
    case VKLSpaceViewColumnId::size:
        return QStringLiteral("Size");
    case VKLSpaceViewColumnId::kind:
        return QStringLiteral("Kind");
    case VKLSpaceViewColumnId::lastOpened:
        return QStringLiteral("Date Last Opened");
    case VKLSpaceViewColumnId::added:
        return QStringLiteral("Date Added");
    case VKLSpaceViewColumnId::created:
        return QStringLiteral("Date Created");
    case VKLSpaceViewColumnId::tags:
        return QStringLiteral("Tags");
    case VKLSpaceViewColumnId::dimensions:
        return QStringLiteral("Dimensions");
    case VKLSpaceViewColumnId::duration:
        return QStringLiteral("Duration");
    case VKLSpaceViewColumnId::originalLocation:
        return QStringLiteral("Original Location");
    case VKLSpaceViewColumnId::dateDeleted:
        return QStringLiteral("Date Deleted");
    }
    // Reached only by a value outside the enumerators, such as one from a bad cast; the result is
    // a null string.
    return {};
}

std::optional<VKLSpaceViewColumnId> spaceViewColumnIdFromRawValue(const QString& raw)
{
    for (VKLSpaceViewColumnId column : kAllSpaceViewColumnIds) {
        if (rawValue(column) == raw)
            return column;
    }
    // The Trash columns sit in their own array, so without this second pass "Date Deleted" would
    // be read as no column.
    for (VKLSpaceViewColumnId column : kTrashOnlyColumnIds) {
        if (rawValue(column) == raw)
            return column;
    }
    return std::nullopt;
}

const QHash<VKLSpaceViewColumnId, QString>& columnTitleTable()
{
    // The raw values double as the translation keys, so they are written out for the
    // translation tools to find.
    static const QHash<VKLSpaceViewColumnId, QString> table = [] {
        // Titles are translated while the table is being built, so a translator installed after
        // that does not change them.
        const auto title = [](const char* key) {
            return QCoreApplication::translate("VKLSpaceViewColumnId", key);
        };
        return QHash<VKLSpaceViewColumnId, QString>{
            {VKLSpaceViewColumnId::name, title("Name")},
            {VKLSpaceViewColumnId::modified, title("Date Modified")},
            {VKLSpaceViewColumnId::size, title("Size")},
            {VKLSpaceViewColumnId::kind, title("Kind")},
            {VKLSpaceViewColumnId::lastOpened, title("Date Last Opened")},
            {VKLSpaceViewColumnId::added, title("Date Added")},
            {VKLSpaceViewColumnId::created, title("Date Created")},
            {VKLSpaceViewColumnId::tags, title("Tags")},
            {VKLSpaceViewColumnId::dimensions, title("Dimensions")},
            {VKLSpaceViewColumnId::duration, title("Duration")},
            {VKLSpaceViewColumnId::originalLocation, title("Original Location")},
            {VKLSpaceViewColumnId::dateDeleted, title("Date Deleted")},
        };
    }();
    return table;
}

std::optional<QString> columnTitle(VKLSpaceViewColumnId column)
{
    const auto& table = columnTitleTable();
    const auto found = table.find(column);
    if (found == table.end())
        return std::nullopt;
    return *found;
}

std::optional<VKLSpaceViewColumnId> spaceViewColumnIdFromTitle(const QString& title)
{
    // Declaration order, so the answer never depends on the table's hashing.
    for (VKLSpaceViewColumnId column : kAllSpaceViewColumnIds) {
        if (columnTitle(column) == title)
            return column;
    }
    return std::nullopt;
}
