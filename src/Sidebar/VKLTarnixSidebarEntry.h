#pragma once

#include "VKLTarnixSidebarEntryType.h"

#include <QIcon>
#include <QString>
#include <memory>
#include <vector>

class VKLVolume;

// One row of the sidebar. Entries are made by a rebuild and never changed afterwards; two
// entries are the same only when they are the same object (compare the pointers).
class VKLTarnixSidebarEntry {
public:
    using Type = VKLTarnixSidebarEntryType;

    // The title comes from the url: a bookmark's display name, else the name of the folder
    // or tag the url names.
    VKLTarnixSidebarEntry(Type type, QIcon icon, QString url);
    VKLTarnixSidebarEntry(Type type, QString name, QIcon icon, QString url);

    Type type;
    QString name;
    QIcon icon; // null: the row shows no image
    // What the image is: a sidebar icon file name, "tag-dot:" + a label index, or empty.
    QString iconName;
    // A file-URL string, a plain folder path, "tag:" + a name, or a volume's root.
    QString url;
    bool isEjectable = false;
    bool isReadOnly = false;
    // Where the url stands in the stored list the entry was read from; -1 for entries that
    // come from no such list (start path, locations). Reorders and drops work on it, since a
    // list may hold strings no row shows and strings shown twice.
    int storedIndex = -1;

    // The place as a path: a file URL's path without its final "/"; locations, tags, plain
    // paths and "tag:" strings unchanged.
    QString path() const;
    // The key of the ignored-locations list: "volume://" + the UUID of the volume holding the
    // url, else the url itself.
    QString locationId() const;
    static QString locationId(const QString& url, const std::vector<VKLVolume>& volumes);
};

using VKLTarnixSidebarEntryPtr = std::shared_ptr<const VKLTarnixSidebarEntry>;

// One section of the sidebar: its kind, title and the entries of the last rebuild.
struct VKLTarnixSidebarGroup {
    VKLTarnixSidebarGroup(VKLTarnixSidebarEntryType type, QString name)
        : type(type)
        , name(std::move(name))
    {}

    const VKLTarnixSidebarEntryType type;
    const QString name;
    std::vector<VKLTarnixSidebarEntryPtr> entries;
};

// The folder path a stored place string names: a plain path (beginning with "/") as it is,
// a file-URL string as its decoded path, either without a final "/" (except the root).
// None for anything else.
std::optional<QString> sidebarFolderPath(const QString& string);
// Whether a folder is there, links followed.
bool sidebarIsFolder(const QString& path);
