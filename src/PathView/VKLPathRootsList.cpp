/*
 * Turns the hidden segments, the start folder, the bookmarks and the entry points into one flat
 * list of rows. The home, pinned and volume groups are made first, because making them fills a
 * table of names by path that the bookmarks then read. The list is put together afterwards in
 * display order, with appendGroup setting the separators.
 */
#include "VKLPathRootsList.h"

#include "Extension/PathString.h"

#include <QHash>
#include <QUrl>
#include <algorithm>

namespace {

const QString tagPrefix = QStringLiteral("tag:");

VKLPathSegment tagSegment(const QString& tagPath, bool favorite, bool isStartPath)
{
    // The string must begin with the prefix, which the callers check: "tag:work" gets the name
    // "work" and keeps "tag:work" as its path.
    return {tagPath.mid(tagPrefix.size()), tagPath, favorite, isStartPath};
}

void appendGroup(std::vector<VKLPathSegment>& list, const std::vector<VKLPathSegment>& group)
{
    if (group.empty())
        return;
    // An empty group has already returned, so a separator is added only between rows that exist
    // and never stands first or last.
    if (!list.empty())
        list.push_back(VKLPathSegment::separator());
    list.insert(list.end(), group.begin(), group.end());
}

std::vector<VKLPathSegment> pointSegments(const std::vector<VKLEntryPoint>& points,
                                          QHash<QString, QString>& names)
{
    std::vector<VKLPathSegment> group;
    for (const VKLEntryPoint& point : points) {
        group.push_back({point.name, point.root, false, false});
        names.insert(point.root, point.name);
    }
    return group;
}

std::vector<VKLPathSegment> pinnedSegments(const VKLPathRootsInput& input,
                                           QHash<QString, QString>& names)
{
    std::vector<VKLPathSegment> group;
    for (const QString& string : input.pinnedICloudUrls) {
        const auto path = VKLPathSegment::folderPathOfUrl(string);
        if (!path)
            continue;
        const VKLPathSegment segment = VKLPathSegment::forFolder(*path);
        names.insert(*path, segment.name);
        group.push_back(segment);
    }
    return group;
}

std::vector<VKLPathSegment> bookmarkSegments(const QStringList& favorites,
                                             const QHash<QString, QString>& names)
{
    std::vector<VKLPathSegment> group;
    for (const QString& string : favorites) {
        if (string.startsWith(tagPrefix)) {
            group.push_back(tagSegment(string, true, false));
            continue;
        }
        const auto path = VKLPathSegment::folderPathOfUrl(string);
        if (!path)
            continue;
        VKLPathSegment segment = VKLPathSegment::forFolder(*path, true);
        if (const auto found = names.constFind(*path); found != names.constEnd())
            segment.name = *found;
        group.push_back(segment);
    }
    return group;
}

} // namespace

std::vector<VKLPathSegment> buildPathRootsList(const VKLPathRootsInput& input)
{
    // A later insert replaces an earlier one, so for a path in several groups the volume's name
    // wins over the pinned folder's, and that over the home point's.
    QHash<QString, QString> names;
    const auto home = pointSegments(input.homePoints, names);
    const auto pinned = pinnedSegments(input, names);
    // Made even when showLocations is false, so a bookmark of a volume still gets the volume's
    // name.
    const auto volumes = pointSegments(input.volumePoints, names);

    std::vector<VKLPathSegment> list;
    // A count below 0 or above the number of segments is cut to that range, which keeps the loop's
    // index valid.
    const int hidden = std::clamp(input.collapsedCount, 0, int(input.segments.size()));
    for (int i = 0; i < hidden; ++i) {
        const VKLPathSegment& segment = input.segments[size_t(i)];
        // Inserting at the front reverses the order: hidden segments "/", "a", "b" become "b",
        // "a", "/".
        list.insert(list.begin(), {segment.name, segment.path, false, false});
    }
    if (input.startPath) {
        const QString& start = *input.startPath;
        appendGroup(list,
                    {start.startsWith(tagPrefix) ? tagSegment(start, false, true)
                                                 : VKLPathSegment::forFolder(start, false, true)});
    }
    // Bookmarks that give no row (strings that are no file URL) leave no separator behind.
    appendGroup(list, bookmarkSegments(input.favoriteUrls, names));
    appendGroup(list, home);
    appendGroup(list, pinned);
    if (input.showLocations)
        appendGroup(list, volumes);
    return list;
}
