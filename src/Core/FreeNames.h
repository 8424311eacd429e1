#pragma once

#include <QString>
#include <optional>

// Free names. They only look at the file system; the caller creates the item right after.

// A path where nothing exists yet for an item that is to be created at `path`: the path itself
// when it is free, else a numbered name beside it ("report.txt" gives "report 2.txt", then
// "report 3.txt"; a counter the name already has is replaced).
QString uniqueName(const QString& path);
// The first free path of the form base + " " + number + extension, counting up from `number`;
// the extension includes its ".".
QString uniquePath(const QString& base, const std::optional<QString>& extension, qint64 number);
// A fresh unique identifier without "-".
QString temporaryName();
