#pragma once

#include "Model/VKLFileAttributes.h"
#include "VKLTrashInfo.h"

#include <QString>
#include <QStringBuilder>

// One trashed item as the Trash shows it: the name it has in a trash folder's "files", and what
// is there of it: the item, its ".trashinfo" record, or both. Either half can be missing when
// another program was stopped half way.
struct VKLTrashRecord {
    QString trashFolder; // holding "files" and "info"
    QString name;        // in "files", and the record's name without ".trashinfo"
    bool hasItem = false;
    bool hasInfo = false;
    VKLTrashInfo info;            // read when hasInfo
    VKLFileAttributes attributes; // the item's own (a link is not followed), when hasItem
    // Whether `attributes` are all read; else they hold only what listing "files" told (that
    // the item is there, and whether it is a folder), the rest still to come.
    bool attributesRead = false;

    QString itemPath() const { return itemPathIn(trashFolder, name); }
    QString infoPath() const { return infoPathIn(trashFolder, name); }
    // Each joined in one allocation: a put back joins them for every item.
    static QString itemPathIn(const QString& trashFolder, const QString& name)
    {
        return trashFolder % u"/files/" % name;
    }
    static QString infoPathIn(const QString& trashFolder, const QString& name)
    {
        return trashFolder % u"/info/" % name % u".trashinfo";
    }
    // Whether putting back has a place to go to.
    bool canPutBack() const { return hasItem && hasInfo && info.originalPath.has_value(); }
};
