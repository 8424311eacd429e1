#pragma once

#include <QStringList>
#include <QUrl>
#include <optional>

// Writes the tags to the file's "user.xdg.tags" attribute (none or an empty list removes it)
// and announces them with VKLFileChanges::fileTagsChanged; on failure an alert and false. Main
// thread.
bool writeFileTags(const QUrl& url, const std::optional<QStringList>& tags);
// The file's tag names, empty for a file without tags. Absent when they cannot be read, after
// the same alert as a failed write when `alertOnFailure` asks for it. Main thread.
std::optional<QStringList> readFileTags(const QUrl& url, bool alertOnFailure);
