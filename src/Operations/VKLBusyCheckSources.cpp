/*
 * Holds the one shared instance through which running items reach the busy check.
 */
#include "VKLBusyCheckSources.h"

#include "Platform/Runtime/SharedInstance.h"

VKLBusyCheckSources& VKLBusyCheckSources::shared()
{
    static platform::SharedInstance<VKLBusyCheckSources> instance;
    return instance.get();
}
