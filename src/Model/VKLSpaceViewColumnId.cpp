#include "VKLSpaceViewColumnId.h"

QString rawValue(VKLSpaceViewColumnId column)
{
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
    }
    return {};
}

std::optional<VKLSpaceViewColumnId> spaceViewColumnIdFromRawValue(const QString& raw)
{
    for (VKLSpaceViewColumnId column : kAllSpaceViewColumnIds) {
        if (rawValue(column) == raw)
            return column;
    }
    return std::nullopt;
}
