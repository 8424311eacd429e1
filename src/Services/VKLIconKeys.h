#pragma once

#include <QDateTime>
#include <QHash>
#include <QMimeType>
#include <QSizeF>
#include <QString>
#include <optional>

// The keys under which icons and thumbnails are cached, and the questions that decide which
// items share a type icon and which get a thumbnail.

// "uti" (the MIME type name) and "ext" (the lower-cased extension of the whole path), each
// left out when there is none.
QHash<QString, QString> iconDescriptorForPath(const QString& path);

// The type text, "@", width "x" height (sizes truncated to whole numbers).
QString iconKey(const QString& typeText, const QSizeF& size);

// The path, "#", the time in milliseconds since 1970, "#", width "x" height.
QString thumbKey(const QString& path, qint64 msecsSinceEpoch, const QSizeF& size);

// The key under which an item may share the icon of its type, or none when it needs an icon of
// its own: folders, ".app" items, items without a type, locked items and links. Reads the file.
std::optional<QString> iconKeyForRequest(const QString& path, const std::optional<QString>& ext,
                                         const std::optional<QString>& uti, const QSizeF& size);

class VKLFileEntry;

// What decides an item's icon, as an entry already knows it: nothing is read from disk.
struct VKLIconFacts {
    std::optional<QString> ext;
    std::optional<QString> uti;
    bool isLocked = false;
    bool isAlias = false;

    // The entry's extension, its type (none when not known, so the item gets its own icon),
    // and its lock and link flags.
    static VKLIconFacts of(const VKLFileEntry& entry);
    // The same for an item of that name and type. Where the name does not tell the type the
    // extension is left out: the type (read from the content) keys the icon, so two files of
    // an unknown extension never share the icon of the first one read.
    static VKLIconFacts of(const QString& name, const QMimeType& type, bool isFolder, bool isLink,
                           bool isLocked);
};

// What a pane's entry knows of an item, read from the file system for an item known only by
// its path (a search result). Stats the item and may read its first bytes: workers only.
struct VKLItemImageFacts {
    VKLIconFacts icon;
    std::optional<QDateTime> modificationDate;

    static VKLItemImageFacts read(const QString& path);
};

// iconKeyForRequest from facts already known.
std::optional<QString> iconKeyForFacts(const VKLIconFacts& facts, const QSizeF& size);

// wantsThumbnail for an extension already known (none: no extension).
bool wantsThumbnailForExtension(const std::optional<QString>& extension, double width);
// The same for a type (a MIME name), for a file whose name does not tell it.
bool wantsThumbnailForType(const QString& typeName, double width);

// Whether an item shown `width` wide gets a thumbnail: every item from the minimum width on,
// below it images and videos while media are always wanted, and items whose extension names
// no known type. Reads the two thumbnail settings.
bool wantsThumbnail(const QString& path, double width);

inline const QString folderTypeIdentifier = QStringLiteral("inode/directory");
