/*
 * Each maker sets just one of the two fields; even empty contents make a non-null pointer, so they
 * count as kept.
 */
#include "KeptTrashRecord.h"

namespace platform {

KeptTrashRecord KeptTrashRecord::ofDeletionDate(QDateTime date)
{
    KeptTrashRecord kept;
    kept.m_deletionDate = std::move(date);
    return kept;
}

KeptTrashRecord KeptTrashRecord::ofContents(QByteArray contents)
{
    KeptTrashRecord kept;
    kept.m_contents = std::make_shared<const QByteArray>(std::move(contents));
    return kept;
}

} // namespace platform
