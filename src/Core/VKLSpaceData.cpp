/*
 * Converts a pane's state to a JSON object and back. Writing leaves out optional members that are
 * unset, so reading can tell "not set" from an empty list. Reading collects the members through
 * one field reader and checks it for failure once at the end, so a partly filled record is never
 * returned. View type and history index pass through unchecked in both directions; the validating
 * accessors judge them when they are used.
 */
#include "VKLSpaceData.h"

#include "JsonFieldReader.h"

#include <QJsonArray>

namespace {

QJsonArray toArray(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

} // namespace

std::optional<VKLSpaceViewType> VKLSpaceData::validViewType() const
{
    return spaceViewTypeFromRawValue(viewType);
}

std::optional<qsizetype> VKLSpaceData::validHistoryIndex() const
{
    // With three histories, 0 to 2 are accepted while -1 and 3 give nothing; an empty history
    // accepts no index. The check on the 64-bit value comes before the cast.
    if (historyIndex < 0 || historyIndex >= histories.size())
        return std::nullopt;
    return static_cast<qsizetype>(historyIndex);
}

QJsonObject VKLSpaceData::toJson() const
{
    QJsonObject o{
        {QStringLiteral("viewType"), viewType},
        {QStringLiteral("histories"), toArray(histories)},
        {QStringLiteral("historyIndex"), historyIndex},
        {QStringLiteral("root"), root},
    };
    // From here on, an absent value writes no key at all, whereas an engaged but empty list is
    // written as an empty array.
    if (lod)
        o.insert(QStringLiteral("lod"), *lod);
    if (sortColumn)
        o.insert(QStringLiteral("sortColumn"), *sortColumn);
    if (sortAscend)
        o.insert(QStringLiteral("sortAscend"), *sortAscend);
    if (sortFoldersOnTop)
        o.insert(QStringLiteral("sortFoldersOnTop"), *sortFoldersOnTop);
    if (startPath)
        o.insert(QStringLiteral("startPath"), *startPath);
    if (expands)
        o.insert(QStringLiteral("expands"), toArray(*expands));
    if (selections)
        o.insert(QStringLiteral("selections"), toArray(*selections));
    if (visibleColumns)
        o.insert(QStringLiteral("visibleColumns"), toArray(*visibleColumns));
    if (columnWidths) {
        QJsonObject widths;
        for (auto it = columnWidths->begin(); it != columnWidths->end(); ++it)
            widths.insert(it.key(), it.value());
        o.insert(QStringLiteral("columnWidths"), widths);
    }
    return o;
}

std::optional<VKLSpaceData> VKLSpaceData::fromJson(const QJsonObject& object,
                                                   const QString& context, QString* error)
{
    JsonFieldReader in(object, context);
    VKLSpaceData d;
    // The fallbacks for the required members only keep the record well formed until the check of
    // the reader below; after a failure they are discarded with it.
    d.viewType = in.integer(QStringLiteral("viewType"), true).value_or(0);
    d.lod = in.integer(QStringLiteral("lod"));
    d.histories = in.strings(QStringLiteral("histories"), true).value_or(QStringList{});
    d.historyIndex = in.integer(QStringLiteral("historyIndex"), true).value_or(0);
    d.root = in.string(QStringLiteral("root"), true).value_or(QString{});
    d.sortColumn = in.string(QStringLiteral("sortColumn"));
    d.sortAscend = in.boolean(QStringLiteral("sortAscend"));
    d.sortFoldersOnTop = in.boolean(QStringLiteral("sortFoldersOnTop"));
    d.startPath = in.string(QStringLiteral("startPath"));
    d.expands = in.strings(QStringLiteral("expands"));
    d.selections = in.strings(QStringLiteral("selections"));
    d.visibleColumns = in.strings(QStringLiteral("visibleColumns"));
    if (auto widths = in.object(QStringLiteral("columnWidths"))) {
        QMap<QString, double> map;
        // Testing the reader in the condition ends the loop at the first bad width. The 0 inserted
        // for that width does no harm, because the whole record is then refused.
        for (auto it = widths->begin(); it != widths->end() && in.ok(); ++it) {
            if (!it.value().isDouble())
                in.fail(QStringLiteral("The data couldn’t be read because a column width in %1 "
                                       "is not a number.")
                            .arg(context));
            map.insert(it.key(), it.value().toDouble());
        }
        d.columnWidths = map;
    }
    if (!in.ok()) {
        // The caller may pass a null pointer when it does not need the reason.
        if (error)
            *error = in.error();
        return std::nullopt;
    }
    return d;
}
