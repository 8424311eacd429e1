#pragma once

#include <functional>

namespace platform {

// Work handed to another thread through Qt (a queued call, the thread pool) is ordered after
// its hand-over by locks inside Qt. ThreadSanitizer cannot see those (Qt is not built with it),
// so without this every result a worker hands to the main thread would read as a race. The
// wrapped work marks the hand-over for it; in other builds it is the work unchanged.
std::function<void()> markedHandOff(std::function<void()> work);

} // namespace platform
