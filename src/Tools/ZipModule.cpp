// Built as a module of its own (libtarnix_zip.so), the only code that links libzip.
// VKLZipArchiver opens it on the first archive.

#include "Tools/ZipCalls.h"

extern "C" __attribute__((visibility("default"))) const ZipCalls* tarnix_zip_calls()
{
    static const ZipCalls calls{
#define TARNIX_ZIP_ADDRESS(name) &::name,
        TARNIX_ZIP_CALLS(TARNIX_ZIP_ADDRESS)
#undef TARNIX_ZIP_ADDRESS
    };
    return &calls;
}
