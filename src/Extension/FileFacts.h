#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Small read-only questions about one file. Every failure becomes an empty answer (absent or
// false), so callers never handle errors; each call blocks until the file system answers.

// The file's tag names from its "user.xdg.tags" attribute (comma-separated); absent when the
// file has no such attribute or is no local file.
std::optional<QStringList> tagNames(const QUrl& url);
// The same, telling a file without tags (an empty list) from one whose tags cannot be read
// (absent; `errnoValue`, when given, receives the reason). A file system that keeps no
// attributes holds no tags.
std::optional<QStringList> readTagNames(const QUrl& url, int* errnoValue = nullptr);

// An alias is a symbolic link.
bool isAliasFile(const QUrl& url);

// Whether the permissions let this process read the item (and, for a folder, search it) or,
// with `writable`, write it. False for a path that names nothing.
bool hasAccess(const QString& path, bool writable);

// The name to show for an existing file: its file name, "/" for the root. Absent for a file
// that does not exist and for URLs that are no local files.
std::optional<QString> localizedName(const QUrl& url);
std::optional<QString> localizedName(const QString& path);
// The same name without asking the disk (whether the item is there): lists of names, such as
// the sidebar's, then cost no waiting.
QString shownName(const QString& path);

// The bytes an ordinary user can still write on the file's file system.
std::optional<qint64> availableCapacity(const QUrl& url);

// The settings page for folder access. Linux has no such page: always absent.
std::optional<QUrl> privacyDesktopFolderSettings();

// Midnight at the start of the date's day in the local time zone; on a day whose midnight a
// clock change skips, the first moment the day has.
QDateTime startOfDay(const QDateTime& date);
