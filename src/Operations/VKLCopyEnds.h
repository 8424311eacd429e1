#pragma once

#include "Platform/Files/FileError.h"
#include "VKLFileStamp.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

// The ends of a task's copies as its queue and lanes report them, waiting for the main thread
// in the order they came. Thousands of small files end within a second: one posted call takes
// all that came meanwhile, where a call a file cost the main thread its own dispatch each.
// Any thread.
class VKLCopyEnds {
public:
    struct End {
        size_t index = 0;
        bool skipped = false; // never started: the task had ended
        std::optional<platform::FileError> error;
        bool finalized = false;
        std::optional<VKLFileStamp> stamp;
    };

    static End skipped(size_t index);
    // Stopped before it started: the main thread has taken what the task made for it.
    static End withdrawn(size_t index);
    static End ended(size_t index, std::optional<platform::FileError> error, bool finalized,
                     std::optional<VKLFileStamp> stamp);

    // Adds the end; true when the main thread is to be asked to take the ends (the caller asks),
    // false when an ask is already on its way.
    bool add(End end);
    // Every end that waits, oldest first; the ask is answered.
    std::vector<End> takeAll();
    // Ends taken but not handled in this turn go back in front of those that came since; true
    // when the main thread is to be asked again.
    bool giveBack(std::vector<End> rest);

private:
    std::mutex m_mutex;
    std::vector<End> m_waiting;
    bool m_asked = false;
};
