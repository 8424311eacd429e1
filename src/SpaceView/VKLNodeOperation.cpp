/*
 * Turns a raw number into an operation type, refusing check's own value 2.
 */
#include "VKLNodeOperation.h"

std::optional<VKLNodeOperationType> nodeOperationTypeFromRaw(int raw)
{
    switch (raw) {
    case 0:
        return VKLNodeOperationType::ensure;
    case 1:
        return VKLNodeOperationType::remove;
    default:
        return std::nullopt;
    }
}
