#include "VKLUtils.h"

#include "Platform/StandardLocations.h"

QString VKLUtils::realHomeDirectory()
{
    return platform::realHomeDirectory();
}
