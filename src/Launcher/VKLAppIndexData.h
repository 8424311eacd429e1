#pragma once

#include "VKLAppIndexServiceItem.h"
#include "VKLFileOpenType.h"

#include <QIcon>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

struct VKLAppIndexData;
using VKLAppIndexDataPtr = std::shared_ptr<const VKLAppIndexData>;
using VKLAppIndexServicePtr = std::shared_ptr<const VKLAppIndexServiceItem>;

// One indexed application: one launchable desktop entry. Records are immutable once made
// (make()) and shared: menus and editors may hold one after a scan replaced it.
struct VKLAppIndexData : std::enable_shared_from_this<VKLAppIndexData> {
    QString filename;                 // the entry file's name
    QString name;                     // Name as written
    std::optional<QString> localName; // Name in the messages locale, when it differs
    QString identifier;               // the desktop-file ID
    QString version;                  // desktop entries carry none: ""
    std::optional<QString> versionShort;
    std::optional<QString> exec;
    std::optional<QString> icon; // a theme icon name or an absolute path
    QStringList exts;            // none: desktop entries declare types only
    QStringList utis;            // MIME types, each once
    QStringList categories;      // the entry's Categories, as written
    std::vector<VKLAppIndexServiceItem> services;
    QStringList ubiContainerIds; // none here
    QString path;                // the entry file; the record's identity in the index
    qint64 metaModifiedTime = 0; // the entry file's modification time, seconds
    // Listed in menus (not NoDisplay, shown on this desktop). Not stored: a record that is not
    // shown stays out of the cache file and comes back with the next scan.
    bool shown = true;

    // The record, published: each Service knows its application from here on.
    static VKLAppIndexDataPtr make(VKLAppIndexData data);

    QString displayName() const { return localName.value_or(name); }
    // Whether the application opens every file of the set; false once its entry file is gone.
    bool canOpen(const QSet<VKLFileOpenType>& types) const;
    bool canOpen(const VKLFileOpenType& type) const;
    // Its Services that apply to every file of the set, in their order; none once its entry
    // file is gone. Each keeps the record alive.
    std::vector<VKLAppIndexServicePtr> servicesFor(const QSet<VKLFileOpenType>& types) const;
    VKLAppIndexServicePtr service(qsizetype index) const;
    // The entry's icon, else the generic application icon. Main thread (icon themes).
    QIcon iconImage() const;

    // Same stored fields (the cache is written only when these change).
    bool sameContent(const VKLAppIndexData& other) const;
};

// Stable, by title in the file browser's order (numbers by value).
void sortServiceItemsByName(std::vector<VKLAppIndexServicePtr>& services);
