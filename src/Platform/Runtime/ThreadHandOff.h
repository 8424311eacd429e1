#pragma once

namespace platform {

// Work handed to another thread through Qt (a posted event, the thread pool) is ordered after
// its hand-over by locks inside Qt. ThreadSanitizer cannot see those (Qt is not built with it),
// so without a mark every result a worker hands to the main thread would read as a race. The
// object carrying the work is marked as released just before Qt takes it and as acquired first
// thing where it arrives; in other builds both are nothing.
void markHandedOver(const void* carrier);
void markReceived(const void* carrier);

} // namespace platform
