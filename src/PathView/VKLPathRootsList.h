#pragma once

#include "Model/VKLEntryPoint.h"
#include "VKLPathSegment.h"

#include <QStringList>
#include <optional>
#include <vector>

// What the roots list (the pop-up of the first expand button) is made from.
struct VKLPathRootsInput {
    std::vector<VKLPathSegment> segments; // the breadcrumb's
    int collapsedCount = 0;               // how many of them are hidden
    std::optional<QString> startPath;     // a folder or a "tag:" path
    QStringList favoriteUrls;             // bookmark strings, newest first
    std::vector<VKLEntryPoint> homePoints;
    QStringList pinnedICloudUrls;
    std::vector<VKLEntryPoint> volumePoints;
    bool showLocations = true;
};

// The roots list: the hidden segments (nearest first, the root last), the start folder, the
// bookmarks, the home entry points, the pinned iCloud folders and the volumes, in groups with
// a separator only between two groups that have rows. A bookmark named elsewhere in the list
// carries that name; a tag bookmark is a row named after the tag with its "tag:" path.
std::vector<VKLPathSegment> buildPathRootsList(const VKLPathRootsInput& input);
