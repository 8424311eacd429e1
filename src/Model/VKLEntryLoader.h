#pragma once

#include "Platform/Runtime/SerialQueue.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class VKLFileEntry;
class VKLEntryChangeListener;

// Loads and reloads the children of entries that a view shows, without blocking the main
// thread: the listing and every item's attributes are read on a worker into new entries that
// nobody else sees yet, and the result is put in place on the main thread in one step, so a
// reader never meets a half-changed child list. The result is the same as that of the
// entry's synchronous loadChildren() and reload().
//
// Create and use it on the main thread. Requests are served in order; every answer arrives on
// the main thread after the answers to earlier requests. Destroying the loader stops the work
// and drops the answers not yet given.
class VKLEntryLoader : public QObject {
public:
    explicit VKLEntryLoader(const QString& queueName = QStringLiteral("tarnix.entry.loader"),
                            QObject* parent = nullptr);
    ~VKLEntryLoader() override;

    // As entry->loadChildren(force): `done` gets its answer once the children are in place
    // (at once, through the queue, when there is nothing to load). The listener, while it
    // lives, is told the rows as they are put in place.
    void loadChildren(const std::shared_ptr<VKLFileEntry>& entry, bool force,
                      std::function<void(bool loaded)> done = {},
                      std::weak_ptr<VKLEntryChangeListener> listener = {});
    // As entry->reload(): `done` runs once the refreshed subtree is in place; the listener is
    // told every change of children and every row read anew, at every loaded level. The paths
    // in `later`, as the set holds them when the result is put in place, keep the tree's state
    // (VKLEntryReload::LaterReads).
    void reload(const std::shared_ptr<VKLFileEntry>& entry, std::function<void()> done = {},
                std::weak_ptr<VKLEntryChangeListener> listener = {},
                std::shared_ptr<const QSet<QString>> later = {});

private:
    // Runs `work` on the worker, then `finish` with its result on the main thread.
    template <class Work, class Finish> void submit(Work work, Finish finish);

    std::atomic<bool> m_cancelled{false};
    platform::SerialQueue m_queue; // last: joined before the rest goes
};
