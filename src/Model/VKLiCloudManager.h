#pragma once

#include "VKLiCloudLibrary.h"

#include <functional>
#include <vector>

// The iCloud libraries: iCloud Drive first, then one library per application container whose
// application the application index knows, by name. There is no iCloud on Linux: its folders
// do not exist, so a scan finds nothing and keeps the list as it was. Main thread only.
class VKLiCloudManager {
public:
    // The indexed applications, in the index's order.
    using AppSource = std::function<std::vector<VKLiCloudApp>()>;

    static VKLiCloudManager& shared();

    VKLiCloudManager();
    virtual ~VKLiCloudManager();

    // Rescans the Mobile Documents folder; an inaccessible or unlistable folder keeps the list.
    virtual void loadLibraries();
    virtual const std::vector<VKLiCloudLibrary>& libraries() const { return m_libraries; }

    // The application index installs its list here; until then no application is known.
    void setAppSource(AppSource source);

private:
    std::optional<VKLiCloudLibrary>
    libraryForContainer(const QString& mobileDocuments, const QString& container,
                        const std::vector<VKLiCloudApp>& apps) const;

    std::vector<VKLiCloudLibrary> m_libraries;
    AppSource m_appSource;
};

// Stable, by name in the file browser's order (numbers by value).
void sortICloudLibraries(std::vector<VKLiCloudLibrary>& libraries);
