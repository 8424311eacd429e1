#pragma once

#include "VKLFileOperation.h"

#include <QString>
#include <QtGlobal>

// One file or folder that an operation item still has to copy.
struct VKLFileCopyItem {
    QString source;
    QString target;
    VKLFileCopyItemType type = VKLFileCopyItemType::others;
    quint64 size = 0; // a regular file's byte count; 0 for the other types
};
