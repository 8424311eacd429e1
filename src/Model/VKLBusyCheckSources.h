#pragma once

#include "VKLFileAttributes.h"

#include <QString>
#include <functional>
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
};

// What the busy check and the running-copy lookup read of the rest of the program: the items of
// the running file operations. The operation manager registers its source here; until it does,
// nothing is busy. Workers read the source while the main thread may replace it.
class VKLBusyCheckSources {
public:
    using RunningItems = std::vector<VKLRunningItem>;
    using Source = std::function<RunningItems()>;

    static VKLBusyCheckSources& shared();

    void setSource(Source source);
    // The unfinished items of every running task, task by task in the order the tasks were
    // added: one snapshot, taken once for a whole folder load or check.
    RunningItems runningItems() const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Source> m_source;
};

// The copy that produces exactly `path`: the first of `items` whose destination it is.
std::optional<VKLRunningCopy> runningCopyAt(const QString& path,
                                            const VKLBusyCheckSources::RunningItems& items);
