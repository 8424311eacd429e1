#include "VKLPathSegment.h"

#include "Extension/PathString.h"

VKLPathSegment VKLPathSegment::forFolder(const QString& path, bool favorite, bool isStartPath)
{
    return {displayName(path), path, favorite, isStartPath, std::nullopt};
}
