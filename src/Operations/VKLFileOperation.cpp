/*
 * Turns stored raw numbers back into the operation enums through one shared range check.
 */
#include "VKLFileOperation.h"

namespace {

// Relies on values running without gaps from 0 to last: for the conflict action, 4 gives stop, 5
// and -1 give none.
template <class E> std::optional<E> fromRaw(int rawValue, E last)
{
    if (rawValue < 0 || rawValue > static_cast<int>(last))
        return std::nullopt;
    return static_cast<E>(rawValue);
}

} // namespace

std::optional<VKLFileOperation> fileOperationFromRawValue(int rawValue)
{
    return fromRaw(rawValue, VKLFileOperation::remove);
}

std::optional<VKLFileOperationConflictAction> conflictActionFromRawValue(int rawValue)
{
    return fromRaw(rawValue, VKLFileOperationConflictAction::stop);
}

std::optional<VKLFileCopyItemType> copyItemTypeFromRawValue(int rawValue)
{
    return fromRaw(rawValue, VKLFileCopyItemType::others);
}
