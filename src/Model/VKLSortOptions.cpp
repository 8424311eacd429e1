/*
 * Builds the sort options from three stored settings, turning the column's saved text back into an
 * enum value.
 */
#include "VKLSortOptions.h"

#include "Core/VKLConf.h"

VKLSortOptions VKLSortOptions::fromSettings()
{
    return {spaceViewColumnIdFromRawValue(VKLConf::defaultSortColumn().value())
                .value_or(VKLSpaceViewColumnId::modified),
            VKLConf::defaultSortAscend().value(), VKLConf::defaultSortFoldersOntop().value()};
}
