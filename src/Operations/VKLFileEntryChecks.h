#pragma once

#include "Model/VKLFileEntry.h"

#include <QList>
#include <QString>
#include <optional>

// The checks of VKLFileOperationChecks for the entries a view shows: each entry is checked by its
// path, named by its display name, and locked as the entry says (a tag entry always is).

// Locked, then busy: before cut, a new folder around the selection, deletion and trashing.
std::optional<QString> checkEntriesAvailable(const QList<VKLFileEntryPtr>& entries);
// Busy only: before compressing, duplicating, sharing, copying and checksums.
std::optional<QString> checkEntriesNotBusy(const QList<VKLFileEntryPtr>& entries);
