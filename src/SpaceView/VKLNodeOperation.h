#pragma once

#include <QString>
#include <optional>

// A pending change of a content view's entry tree: make sure an entry exists for a path, remove
// the entry of a path, or let the disk decide which of the two (read on the node queue, so a
// watched change costs the main thread no look at the disk). Operations have no identity; a
// batch merges them by path.
enum class VKLNodeOperationType {
    ensure = 0,
    remove = 1,
    check = 2,
};

// The type of a stored raw value; none for anything but 0 and 1.
std::optional<VKLNodeOperationType> nodeOperationTypeFromRaw(int raw);

struct VKLNodeOperation {
    VKLNodeOperationType type = VKLNodeOperationType::ensure;
    QString path; // absolute, or a "tag:" path
};
