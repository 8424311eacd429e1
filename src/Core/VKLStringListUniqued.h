#pragma once

#include <QStringList>

// The list without repeats: the first occurrence of each string stays, in input order.
QStringList uniqued(const QStringList& list);
// Like uniqued, except that strings found in `keeping` are kept at every occurrence (repeated
// separators survive while repeated actions go).
QStringList uniqued(const QStringList& list, const QStringList& keeping);
