#pragma once

#include "Platform/Files/FileError.h"

#include <QtGlobal>
#include <optional>

class VKLFileOperationItem;

// The task that runs an item, told on the main thread when the item has ended (with its error,
// none on success) and how far its copy has come.
class VKLFileOperationItemDelegate {
public:
    virtual ~VKLFileOperationItemDelegate() = default;
    virtual void finishOperationItem(VKLFileOperationItem& item,
                                     const std::optional<platform::FileError>& error) = 0;
    virtual void postItemProgress(VKLFileOperationItem& item, quint64 total, quint64 current) = 0;
};
