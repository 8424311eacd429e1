#pragma once

#include "Model/VKLEntryPoint.h"
#include "VKLPathSegment.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class VKLFileEntry;

// What the breadcrumb shows of an entry.
struct VKLPathShown {
    QString path;         // the entry's own path ("tag:" and the name for a tag)
    QString resolvedPath; // a link's target path, else the own path
    QString urlString;    // the entry's bookmark key
    std::optional<QString> tagName;

    static VKLPathShown of(const VKLFileEntry& entry);
};

// Builds the breadcrumb's segments: the root (a tag, or the entry point the path lies under), then
// one segment per folder level below it down to the shown folder.
class VKLPathSegmentsBuilder {
public:
    using EntryPointLookup = std::function<std::optional<VKLEntryPoint>(const QString& path)>;

    explicit VKLPathSegmentsBuilder(EntryPointLookup entryPoints);

    // Empty without an entry, or when the path lies under no root.
    std::vector<VKLPathSegment> build(const std::optional<VKLPathShown>& shown) const;

private:
    EntryPointLookup m_entryPoints;
};
