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

VKLPathSegmentsBuilder::VKLPathSegmentsBuilder(EntryPointLookup entryPoints,
                                               std::vector<VKLiCloudLibrary> libraries,
                                               QString mobileDocumentsPath)
    : m_entryPoints(std::move(entryPoints))
    , m_libraries(std::move(libraries))
    , m_mobileDocumentsPath(std::move(mobileDocumentsPath))
{}

std::optional<VKLPathSegment>
VKLPathSegmentsBuilder::librarySegment(const VKLPathShown& shown) const
{
    if (m_mobileDocumentsPath.isEmpty() || !shown.path.startsWith(m_mobileDocumentsPath))
        return std::nullopt;
    for (const VKLiCloudLibrary& library : m_libraries) {
        if (!shown.urlString.startsWith(library.urlstr))
            continue;
        const auto path = VKLPathSegment::folderPathOfUrl(library.urlstr);
        if (!path)
            return std::nullopt;
        return VKLPathSegment{library.name, *path, false, false,
                              std::make_shared<const VKLiCloudLibrary>(library)};
    }
    return std::nullopt;
}

std::vector<VKLPathSegment>
VKLPathSegmentsBuilder::build(const std::optional<VKLPathShown>& shown) const
{
    if (!shown)
        return {};
    auto root = librarySegment(*shown);
    if (shown->tagName)
        return {VKLPathSegment{*shown->tagName, shown->path, false, false, nullptr}};
    const QString& path = shown->resolvedPath;
    if (!root) {
        const auto point = m_entryPoints ? m_entryPoints(path) : std::nullopt;
        if (!point)
            return {};
        root = VKLPathSegment{point->name, point->root, false, false, nullptr};
    }
    std::vector<VKLPathSegment> segments{*root};
    QString base = root->path.endsWith(u'/') ? root->path : root->path + u'/';
    if (base.size() >= path.size())
        return segments;
    const QStringList parts = path.mid(base.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        base = appendingPathComponent(base, part);
        segments.push_back(VKLPathSegment::forFolder(base));
    }
    return segments;
}
