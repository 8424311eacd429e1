// libFuzzer target over the reader of the shared thumbnail cache: any bytes end in a thumbnail
// or none, never in a crash, and never in a request for more memory than the file could need.

#include "Platform/Desktop/ThumbnailPng.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::ThumbnailPng::HeapUse use;
    const auto png = platform::ThumbnailPng::fromBytes(bytes, &use);
    if (use.largestRequest > platform::ThumbnailPng::allocationAllowance(bytes.size()))
        std::abort();
    if (png)
        png->decode({64, 64});
    return 0;
}
