#pragma once

#include <QList>
#include <QString>
#include <optional>

// The archive skip rules by their stored values. Only `macos` has a rule; the others are kept
// from the setting and skip nothing.
enum class VKLFileArchiveFilter { macos = 1, windows = 2, git = 3, svn = 4, hidden = 5 };

std::optional<VKLFileArchiveFilter> fileArchiveFilterFromRaw(qlonglong raw);
// The stored values in order, those outside 1 to 5 left out, repeats kept.
QList<VKLFileArchiveFilter> fileArchiveFilters(const QList<qlonglong>& stored);
// Whether a filter leaves out an item of this name (".DS_Store" and "__MACOSX" in any case for
// `macos`).
bool fileArchiveFiltersSkip(const QList<VKLFileArchiveFilter>& filters, const QString& name);
