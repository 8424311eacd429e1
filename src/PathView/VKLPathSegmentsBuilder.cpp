/*
 * Reduces an entry to the strings the breadcrumb needs, then splits its path into segments. The
 * path is cut below the entry point that the lookup finds and built up again one component at a
 * time.
 */
#include "VKLPathSegmentsBuilder.h"

#include "Extension/PathString.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLGatheredEntry.h"

VKLPathShown VKLPathShown::of(const VKLFileEntry& entry)
{
    VKLPathShown shown;
    shown.path = entry.path();
    shown.resolvedPath = entry.link() ? entry.link()->path() : shown.path;
    shown.urlString = entry.urlString();
    // A tag or the Trash is one segment of its own name.
    if (dynamic_cast<const VKLGatheredEntry*>(&entry))
        shown.tagName = entry.localName();
    return shown;
}

VKLPathSegmentsBuilder::VKLPathSegmentsBuilder(EntryPointLookup entryPoints)
    : m_entryPoints(std::move(entryPoints))
{}

std::vector<VKLPathSegment>
VKLPathSegmentsBuilder::build(const std::optional<VKLPathShown>& shown) const
{
    if (!shown)
        return {};
    if (shown->tagName)
        return {VKLPathSegment{*shown->tagName, shown->path, false, false}};
    const QString& path = shown->resolvedPath;
    // Calling an empty std::function throws, so a missing lookup counts as finding no root.
    const auto point = m_entryPoints ? m_entryPoints(path) : std::nullopt;
    if (!point)
        return {};
    const VKLPathSegment root{point->name, point->root, false, false};
    std::vector<VKLPathSegment> segments{root};
    // With root "/home/u" and path "/home/u/a/b", the base "/home/u/" leaves "a/b", which gives
    // segments for "/home/u/a" and "/home/u/a/b".
    QString base = root.path.endsWith(u'/') ? root.path : root.path + u'/';
    if (base.size() >= path.size())
        return segments;
    const QStringList parts = path.mid(base.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        base = appendingPathComponent(base, part);
        segments.push_back(VKLPathSegment::forFolder(base));
    }
    return segments;
}
