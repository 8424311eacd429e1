/*
 * Gives ThreadSanitizer the carrier's address as a synchronisation point, so the two calls pair up
 * only when both get the same address; without that sanitizer they do nothing.
 */
#include "ThreadHandOff.h"

#include <QtGlobal>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

void markHandedOver(const void* carrier)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(carrier));
#else
    Q_UNUSED(carrier);
#endif
}

void markReceived(const void* carrier)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(carrier));
#else
    Q_UNUSED(carrier);
#endif
}

} // namespace platform
