#pragma once

#include <QCollatorSortKey>
#include <QString>

namespace platform {

// The order of names a person expects in a file browser: case ignored, runs of digits
// compared by value ("file2" before "file10"), the user's locale deciding the rest. Each
// thread keeps its own collator, so this is safe and cheap from any thread.
int localizedStandardCompare(const QString& a, const QString& b);

// A key with the same order, for sorting many names: compute once per name, compare often.
QCollatorSortKey localizedStandardSortKey(const QString& s);

// Plain case-insensitive order (file extensions, paths on case-insensitive volumes).
int caseInsensitiveCompare(const QString& a, const QString& b);

} // namespace platform
