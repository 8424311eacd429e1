/*
 * Reduces an item's attributes to device, inode and change time; the path overload reads the
 * attributes first and passes them on.
 */
#include "VKLFileIdentity.h"

#include "Platform/Files/FileSystem.h"

std::optional<VKLFileIdentity> VKLFileIdentity::of(const QString& path)
{
    const auto facts = platform::FileSystem::shared().attributesOfItem(path);
    if (!facts)
        return std::nullopt;
    return of(*facts);
}

VKLFileIdentity VKLFileIdentity::of(const platform::FileAttributes& facts)
{
    // Seconds and nanoseconds become one count: 5 s and 7 ns give 5000000007. The cast comes
    // first, so the product is computed in 64 bits.
    return VKLFileIdentity{facts.device, facts.inode,
                           qint64(facts.changeTime.tv_sec) * 1000000000 + facts.changeTime.tv_nsec};
}
