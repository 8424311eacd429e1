#pragma once

#include "Model/VKLEntryPoint.h"
#include "Model/VKLiCloudLibrary.h"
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

// Builds the breadcrumb's segments: the root (an iCloud library, a tag, or the entry point the
// path lies under), then one segment per folder level below it down to the shown folder.
class VKLPathSegmentsBuilder {
public:
    using EntryPointLookup = std::function<std::optional<VKLEntryPoint>(const QString& path)>;

    VKLPathSegmentsBuilder(EntryPointLookup entryPoints, std::vector<VKLiCloudLibrary> libraries,
                           QString mobileDocumentsPath);

    // Empty without an entry, or when the path lies under no root.
    std::vector<VKLPathSegment> build(const std::optional<VKLPathShown>& shown) const;

private:
    std::optional<VKLPathSegment> librarySegment(const VKLPathShown& shown) const;

    EntryPointLookup m_entryPoints;
    std::vector<VKLiCloudLibrary> m_libraries;
    QString m_mobileDocumentsPath;
};
