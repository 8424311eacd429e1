/*
 * Finds the iCloud libraries by scanning the Mobile Documents folder and matching each container
 * to an indexed application. loadLibraries gathers the containers and the applications, asks
 * libraryForContainer about each container, sorts the matches and puts iCloud Drive in front. The
 * list is replaced only at the end, so the early returns leave the former one in place. An
 * application source has to be set before a load for its applications to count.
 */
#include "VKLiCloudManager.h"

#include "Core/VKLConf.h"
#include "Core/VKLOpeningSupport.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Collation.h"
#include "Platform/Runtime/SharedInstance.h"
#include "VKLFolderListing.h"
#include "VKLSecurityScopedCache.h"

#include <QUrl>
#include <algorithm>

namespace {

platform::SharedInstance<VKLiCloudManager> instance;

} // namespace

void sortICloudLibraries(std::vector<VKLiCloudLibrary>& libraries)
{
    std::stable_sort(libraries.begin(), libraries.end(),
                     [](const VKLiCloudLibrary& a, const VKLiCloudLibrary& b) {
                         return platform::localizedStandardCompare(a.name, b.name) < 0;
                     });
}

VKLiCloudManager& VKLiCloudManager::shared()
{
    return instance.get();
}

// The default source returns an empty list, so loadLibraries can call it before another is
// installed; calling an empty std::function would throw.
VKLiCloudManager::VKLiCloudManager()
    : m_appSource([] { return std::vector<VKLiCloudApp>(); })
{}

VKLiCloudManager::~VKLiCloudManager() = default;

void VKLiCloudManager::setAppSource(AppSource source)
{
    m_appSource = std::move(source);
}

std::optional<VKLiCloudLibrary>
VKLiCloudManager::libraryForContainer(const QString& mobileDocuments, const QString& container,
                                      const std::vector<VKLiCloudApp>& apps) const
{
    const QString documents =
        appendingPathComponent(mobileDocuments, container + QStringLiteral("/Documents/"));
    if (!VKLOpeningSupport::isFolder(documents))
        return std::nullopt;
    // The folder name "com~example~Notes" becomes "com.example.Notes", the dotted form in which
    // applications declare their containers.
    const QString ubiId = QString(container).replace(u'~', u'.');
    const auto app = std::find_if(apps.begin(), apps.end(), [&](const VKLiCloudApp& candidate) {
        return candidate.ubiContainerIds.contains(ubiId);
    });
    if (app == apps.end())
        return std::nullopt;
    const std::optional<QString> name = localizedName(documents);
    if (!name)
        return std::nullopt;
    return VKLiCloudLibrary(*name, ubiId, VKLConf::folderUrlString(documents), *app);
}

void VKLiCloudManager::loadLibraries()
{
    const QString& mobileDocuments = VKLConf::mobileDocumentsPath();
    if (!VKLSecurityScopedCache::shared().canAccess(mobileDocuments, true))
        return;
    QStringList containers;
    try {
        for (const QString& path : VKLFolderListing::listPaths(mobileDocuments, true))
            containers.append(lastPathComponent(path, u'/'));
    } catch (const platform::FileError&) {
        return;
    }
    const std::vector<VKLiCloudApp> apps = m_appSource();
    std::vector<VKLiCloudLibrary> libraries;
    for (const QString& container : containers) {
        if (auto library = libraryForContainer(mobileDocuments, container, apps))
            libraries.push_back(std::move(*library));
    }
    // Sorting comes before the insertion below, or iCloud Drive would be placed among the others
    // by its name.
    sortICloudLibraries(libraries);
    const QString& drive = VKLConf::iCloudDrivePath();
    // Without a localized name the folder's own name is used, so iCloud Drive is listed after
    // every completed scan; a container without one is left out.
    const QString driveName = localizedName(drive).value_or(lastPathComponent(drive, u'/'));
    libraries.insert(
        libraries.begin(),
        VKLiCloudLibrary(driveName, QString(), VKLConf::folderUrlString(drive), std::nullopt));
    m_libraries = std::move(libraries);
}
