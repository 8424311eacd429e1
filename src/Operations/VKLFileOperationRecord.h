#pragma once

#include "Platform/Files/KeptTrashRecord.h"
#include "VKLFileStamp.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One recorded item of an operation: the path it had and the path the operation produced
// (none for an item the task skipped).
struct VKLFileOperationRecord {
    VKLFileOperationRecord(QString source, std::optional<QString> target,
                           QDateTime time = QDateTime::currentDateTime())
        : source(std::move(source))
        , target(std::move(target))
        , time(std::move(time))
    {}

    QString source;
    std::optional<QString> target;
    QDateTime time;
    // The target as the operation left it, so that undo can tell whether the user changed it.
    std::optional<VKLFileStamp> stamp;
    // For an item the operation took out of the Trash: its record there, which undo writes again
    // as it was, and which redo carries out again.
    platform::KeptTrashRecord trashRecord;
};
