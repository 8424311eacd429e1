#include "PhysicalMemory.h"

#include <unistd.h>

namespace platform {

quint64 physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return quint64(pages) * quint64(pageSize);
}

int thumbnailCacheCount(quint64 physicalMemoryBytes)
{
    constexpr quint64 gib = quint64(1) << 30;
    if (physicalMemoryBytes < 4 * gib)
        return 50;
    if (physicalMemoryBytes < 8 * gib)
        return 100;
    if (physicalMemoryBytes < 16 * gib)
        return 200;
    if (physicalMemoryBytes < 32 * gib)
        return 300;
    return 400;
}

} // namespace platform
