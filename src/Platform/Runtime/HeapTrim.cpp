/*
 * Asks glibc to release free heap pages, keeping no padding.
 */
#include "HeapTrim.h"

#include <malloc.h>

namespace platform {

void returnFreedMemory()
{
    ::malloc_trim(0);
}

} // namespace platform
