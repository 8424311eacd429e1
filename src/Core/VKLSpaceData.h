#pragma once

#include "Core/VKLSpaceViewType.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// One pane's saved state inside a workspace file. Numbers are kept as they were read: the
// file can be edited by hand, so users of a number that indexes something go through the
// valid...() accessors, which answer nothing for a value out of range.
struct VKLSpaceData {
    qint64 viewType = static_cast<qint64>(VKLSpaceViewType::list);
    std::optional<qint64> lod;
    QStringList histories;
    qint64 historyIndex = 0;
    QString root;
    std::optional<QString> sortColumn;
    std::optional<bool> sortAscend;
    std::optional<bool> sortFoldersOnTop;
    std::optional<QString> startPath;
    std::optional<QStringList> expands;
    std::optional<QStringList> selections;
    std::optional<QStringList> visibleColumns;
    std::optional<QMap<QString, double>> columnWidths;

    std::optional<VKLSpaceViewType> validViewType() const;
    // The history index when it points into the history.
    std::optional<qsizetype> validHistoryIndex() const;

    QJsonObject toJson() const;
    // The record of a pane object; nothing when a member is missing or of the wrong type, with
    // the reason in `error`.
    static std::optional<VKLSpaceData> fromJson(const QJsonObject& object, const QString& context,
                                                QString* error);

    bool operator==(const VKLSpaceData&) const = default;
};
