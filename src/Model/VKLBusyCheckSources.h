#pragma once

#include "VKLFileAttributes.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// One unfinished item of a running file operation, as the model sees it: where it reads, where
// it writes (once known) and how many bytes its copy writes in all (0 until its tree is listed).
struct VKLRunningItem {
    QString from;
    std::optional<QString> target;
    quint64 copySize = 0;
    // Set once the item has ended (held by the item's owner; none where nobody sets it).
    std::shared_ptr<const std::atomic<bool>> finished;
};

// The unfinished items of the running operations, with the first one writing to each target
// found by its path: a folder of thousands of files being copied into is listed with one
// lookup per name, not one pass over every item per name.
class VKLRunningItems {
public:
    VKLRunningItems() = default;
    VKLRunningItems(std::initializer_list<VKLRunningItem> items);

    void push_back(VKLRunningItem item);
    void append(const VKLRunningItems& more);
    bool empty() const { return m_items.empty(); }
    size_t size() const { return m_items.size(); }
    std::vector<VKLRunningItem>::const_iterator begin() const { return m_items.begin(); }
    std::vector<VKLRunningItem>::const_iterator end() const { return m_items.end(); }
    // The first item whose destination is exactly `path`.
    const VKLRunningItem* writingTo(const QString& path) const;

private:
    std::vector<VKLRunningItem> m_items;
    QHash<QString, size_t> m_byTarget;
};

// What the busy check and the running-copy lookup read of the rest of the program: the items of
// the running file operations. The operation manager registers its source here; until it does,
// nothing is busy. Workers read the source while the main thread may replace it.
class VKLBusyCheckSources {
public:
    using RunningItems = VKLRunningItems;
    using Source = std::function<RunningItems()>;
    // The copy writing exactly to a path, from an index the source keeps (main thread).
    using CopyLookup = std::function<std::optional<VKLRunningCopy>(const QString& path)>;

    static VKLBusyCheckSources& shared();

    // A source without a lookup is looked through by a snapshot of its items.
    void setSource(Source source, CopyLookup lookup = {});
    // The unfinished items of every running task, task by task in the order the tasks were
    // added: one snapshot, taken once for a whole folder load or check.
    RunningItems runningItems() const;
    // The copy writing to `path`, for what only shows facts, such as the size text of a row
    // being copied into, asked for by every paint of such a row while thousands of items
    // run: through the source's lookup, else a snapshot taken again only once the last one is
    // 100 ms old (or the source changed). Main thread.
    std::optional<VKLRunningCopy> recentRunningCopyAt(const QString& path) const;

private:
    std::shared_ptr<const RunningItems> recentRunningItems() const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const Source> m_source;
    CopyLookup m_lookup;
    mutable std::shared_ptr<const RunningItems> m_recent;
    mutable QElapsedTimer m_recentAge;
};

// The copy that produces exactly `path`: the first of `items` whose destination it is.
std::optional<VKLRunningCopy> runningCopyAt(const QString& path,
                                            const VKLBusyCheckSources::RunningItems& items);
