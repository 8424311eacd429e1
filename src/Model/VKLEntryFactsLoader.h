#pragma once

#include "Platform/Runtime/SerialQueue.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class VKLFileEntry;
class VKLEntryChangeListener;

// Reads what entries cannot answer without opening files: the type of a file whose name does
// not tell it (by its first bytes), the pixel size and length of images and films (those found
// by their first bytes too), the number of items in a folder, and the tags a listing left
// pending. The reading runs on a worker, in
// the order the entries are given (a view gives the rows in view first); the results are put on the
// entries on the main thread in batches, at least once per time budget, and the listener is
// told the rows that changed. A folder sorted by a media fact is sorted again as its facts
// arrive, reported as moves or one reorder. Until then an entry answers "not known yet", which
// reads as the fact missing.
//
// Create and use it on the main thread. Destroying it stops the reading and drops the results
// not yet put in place.
class VKLEntryFactsLoader : public QObject {
public:
    explicit VKLEntryFactsLoader(QObject* parent = nullptr);
    ~VKLEntryFactsLoader() override;

    // Queues the entries that lack a fact; `done` runs on the main thread once the last of them
    // was put in place (at once through the queue when none lacks one).
    void request(const std::vector<std::shared_ptr<VKLFileEntry>>& entries,
                 std::weak_ptr<VKLEntryChangeListener> listener = {},
                 std::function<void()> done = {});
    // Drops what was requested and not read yet (the rows left the view); their `done` never
    // runs.
    void cancelPending();
    void setTimeBudget(std::chrono::milliseconds budget) { m_budget = budget; }

private:
    struct Job;
    struct Found;

    static bool needsFacts(const VKLFileEntry& entry);
    void apply(const std::vector<Found>& found, VKLEntryChangeListener* listener);

    std::chrono::milliseconds m_budget{50};
    std::atomic<quint64> m_generation{0};
    std::atomic<bool> m_cancelled{false};
    platform::SerialQueue m_queue; // last: joined before the rest goes
};
