/*
 * Collects the results of copies from several threads in one list, guarded by a mutex together
 * with the flag that says an ask is on its way. The caller that gets true from add or giveBack
 * must ask the main thread to call takeAll, or the ends stay waiting.
 */
#include "VKLCopyEnds.h"

#include <iterator>

VKLCopyEnds::End VKLCopyEnds::skipped(size_t index)
{
    End end;
    end.index = index;
    end.skipped = true;
    return end;
}

VKLCopyEnds::End VKLCopyEnds::withdrawn(size_t index)
{
    End end;
    end.index = index;
    return end;
}

VKLCopyEnds::End VKLCopyEnds::ended(size_t index, std::optional<platform::FileError> error,
                                    bool finalized, std::optional<VKLFileStamp> stamp)
{
    End end;
    end.index = index;
    end.error = std::move(error);
    end.finalized = finalized;
    end.stamp = std::move(stamp);
    return end;
}

bool VKLCopyEnds::add(End end)
{
    std::lock_guard lock(m_mutex);
    m_waiting.push_back(std::move(end));
    return !std::exchange(m_asked, true);
}

std::vector<VKLCopyEnds::End> VKLCopyEnds::takeAll()
{
    std::lock_guard lock(m_mutex);
    // The flag is cleared under the same lock that empties the list, so the next end added asks
    // again and is not stranded.
    m_asked = false;
    return std::exchange(m_waiting, {});
}

bool VKLCopyEnds::giveBack(std::vector<End> rest)
{
    if (rest.empty())
        return false;
    std::lock_guard lock(m_mutex);
    // With 1 and 2 given back while 3 and 4 wait, the list becomes 1, 2, 3, 4.
    rest.insert(rest.end(), std::make_move_iterator(m_waiting.begin()),
                std::make_move_iterator(m_waiting.end()));
    m_waiting = std::move(rest);
    return !std::exchange(m_asked, true);
}
