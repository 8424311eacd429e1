#pragma once

#include "VKLFileEntry.h"

// An entry whose children are gathered from anywhere rather than listed from one folder (a
// tag's items, the Trash's). It is a place, not an item: it counts as loaded at once, is never
// the subject of a file operation and reloads by its own reload(), which tells its delegate
// when new children are in. Its children are found by their paths among its direct children.
class VKLGatheredEntry : public VKLFileEntry {
public:
    using VKLFileEntry::VKLFileEntry;

    bool isNotRoot() const override { return false; }
    bool isExpandable() const override { return false; }
    bool isLocked() const override { return true; }
    QString urlString() const override { return path(); }
    bool loadChildren(bool force) override;
    bool prepare() override { return true; }
    void prepareExtra() override {}
    VKLFileEntryPtr findEntryForPath(const QString& path) override { return childForPath(path); }

protected:
    bool reloadsByListing() const override { return false; }
};
