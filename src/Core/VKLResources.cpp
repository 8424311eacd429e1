/*
 * The initialiser of a function-local static registers the resources, so concurrent first calls
 * still register once.
 */
#include "VKLResources.h"

#include <QtGlobal>

void loadTarnixResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(loaded);
}
