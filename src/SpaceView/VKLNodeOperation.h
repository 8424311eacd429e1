#pragma once

#include <QString>
#include <optional>

// A pending change of a content view's entry tree: make sure an entry exists for a path, or
// remove the entry of a path. Operations have no identity; a batch merges them by path.
enum class VKLNodeOperationType {
    ensure = 0,
    remove = 1,
};

// The type of a stored raw value; none for anything but 0 and 1.
std::optional<VKLNodeOperationType> nodeOperationTypeFromRaw(int raw);

struct VKLNodeOperation {
    VKLNodeOperationType type = VKLNodeOperationType::ensure;
    QString path; // absolute, or a "tag:" path
};
