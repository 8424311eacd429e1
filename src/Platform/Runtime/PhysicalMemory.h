#pragma once

#include <QtGlobal>

namespace platform {

// The machine's physical memory in bytes; 0 when the system does not say.
quint64 physicalMemory();

// How many thumbnails the thumbnail cache keeps on a machine with that much memory: 50 below
// 4 GiB, 100 below 8 GiB, 200 below 16 GiB, 300 below 32 GiB, 400 from 32 GiB on.
int thumbnailCacheCount(quint64 physicalMemoryBytes);

} // namespace platform
