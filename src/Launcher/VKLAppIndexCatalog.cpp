/*
 * Turns application index records into the catalog's own value types and passes questions on to
 * the manager. File types travel the other way, gathered into a set before the manager or a record
 * is asked. Since applications go out as plain values, services() has to find the record again
 * through the identifier the value carries. The manager is held by reference and must outlive the
 * catalog.
 */
#include "VKLAppIndexCatalog.h"

#include "VKLAppManager.h"

namespace {

VKLCatalogApp catalogApp(const VKLAppIndexData& app)
{
    VKLCatalogApp result;
    result.name = app.name;
    result.localName = app.localName;
    result.identifier = app.identifier;
    result.versionShort = app.versionShort;
    result.path = app.path;
    // An absent icon goes out as a null string.
    result.iconName = app.icon.value_or(QString());
    result.categories = app.categories;
    return result;
}

// Being a set, the result drops repeated types and their order.
QSet<VKLFileOpenType> openTypes(const std::vector<VKLCatalogFileType>& types)
{
    QSet<VKLFileOpenType> result;
    for (const VKLCatalogFileType& type : types)
        result.insert({type.typeIdentifier, type.fileExtension});
    return result;
}

} // namespace

VKLAppIndexCatalog::VKLAppIndexCatalog(VKLAppManager& manager)
    : m_manager(manager)
{}

std::vector<VKLCatalogApp> VKLAppIndexCatalog::apps() const
{
    std::vector<VKLCatalogApp> result;
    for (const VKLAppIndexDataPtr& app : m_manager.appIndexesCache()->apps) {
        // The filter sits here because the cache also lists entries that are not shown.
        if (app->shown)
            result.push_back(catalogApp(*app));
    }
    return result;
}

std::vector<VKLCatalogApp>
VKLAppIndexCatalog::apps(const std::vector<VKLCatalogFileType>& types) const
{
    std::vector<VKLCatalogApp> result;
    for (const VKLAppIndexDataPtr& app : m_manager.apps(openTypes(types)))
        result.push_back(catalogApp(*app));
    return result;
}

std::vector<VKLCatalogService>
VKLAppIndexCatalog::services(const VKLCatalogApp& app,
                             const std::vector<VKLCatalogFileType>& types) const
{
    const VKLAppIndexDataPtr record = m_manager.application(app.identifier);
    // An identifier without a record gives an empty list, not an error.
    if (!record)
        return {};
    std::vector<VKLCatalogService> result;
    // Each service carries the icon of its application.
    for (const VKLAppIndexServicePtr& service : record->servicesFor(openTypes(types)))
        result.push_back({service->id, service->title(), record->icon.value_or(QString())});
    return result;
}

std::optional<QString> VKLAppIndexCatalog::defaultHandler(const QString& typeIdentifier) const
{
    const std::optional<QString> identifier = m_manager.defaultApplication(typeIdentifier);
    // Handed out in lower case whatever the manager returned, so comparisons must allow for that.
    return identifier ? std::optional(identifier->toLower()) : std::nullopt;
}

void VKLAppIndexCatalog::scanIfNeeded()
{
    m_manager.scanIfNeeded();
}

void VKLAppIndexCatalog::rememberSelectedApp(const QString& path)
{
    m_manager.rememberSelectedApp(path);
}
