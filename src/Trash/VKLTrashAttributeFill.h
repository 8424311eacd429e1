#pragma once

#include "Model/VKLFileAttributes.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;

// Reads the attributes of the items a Trash shows once its rows are in, on the trash service's
// pool: a few first (the rows at the top, which are on screen), then bigger batches, each handed
// to the main thread as soon as it is read, so the rows fill in while the Trash shows and no
// batch holds the main thread long. Dropping the fill stops what is left of it. Main thread,
// except the reading.
class VKLTrashAttributeFill {
public:
    struct Item {
        QString folder; // the trash's "files" folder, ending in "/"
        QString name;
    };
    // Each item's path in its trash with what was read of it.
    using Batch = std::vector<std::pair<QString, VKLFileAttributes>>;
    // Told each batch, in order; `last` with the final one (an empty fill is told once too).
    using Deliver = std::function<void(Batch batch, bool last)>;

    // `items` in the order the rows show; nothing is delivered once `context` is gone.
    VKLTrashAttributeFill(std::vector<Item> items, const QObject* context, Deliver deliver);
    ~VKLTrashAttributeFill();
    VKLTrashAttributeFill(const VKLTrashAttributeFill&) = delete;
    VKLTrashAttributeFill& operator=(const VKLTrashAttributeFill&) = delete;

    // The items of one batch read on the calling thread: the item's own facts, a link not
    // followed, none of a running copy's. An item a put back holds is left out.
    static Batch read(const std::vector<Item>& items, size_t begin, size_t end);

private:
    std::shared_ptr<std::atomic<bool>> m_stopped;
};
