/*
 * Answers which applications are installed, which of them open given types and what actions they
 * offer, from associations read on first use and then kept. services() holds a second cache,
 * derived from the first: the identifiers of the openers for the types last asked about.
 * scanIfNeeded() drops both together once they are more than a minute old, and the next query
 * reads anew.
 */
#include "VKLMimeApplicationCatalog.h"

#include "Core/VKLConf.h"
#include "Platform/Desktop/MimeAssociations.h"

#include <QFileInfo>

namespace {

constexpr qint64 rescanAfterMs = 60 * 1000;

} // namespace

VKLMimeApplicationCatalog::VKLMimeApplicationCatalog() = default;

VKLMimeApplicationCatalog::VKLMimeApplicationCatalog(
    std::unique_ptr<platform::MimeAssociations> associations)
    : m_associations(std::move(associations))
{
    // Associations handed in count their age from here; those read on demand start the clock in
    // associations().
    m_readTime.start();
}

VKLMimeApplicationCatalog::~VKLMimeApplicationCatalog() = default;

// The reference holds only until scanIfNeeded() discards the object, so it must not be kept across
// that call.
const platform::MimeAssociations& VKLMimeApplicationCatalog::associations() const
{
    if (!m_associations) {
        m_associations = std::make_unique<platform::MimeAssociations>();
        m_readTime.start();
    }
    return *m_associations;
}

VKLCatalogApp VKLMimeApplicationCatalog::appOf(const platform::DesktopEntry& entry)
{
    VKLCatalogApp app;
    app.name = entry.name;
    app.identifier = entry.id;
    app.path = entry.filePath;
    app.iconName = entry.icon;
    return app;
}

std::vector<VKLCatalogApp> VKLMimeApplicationCatalog::apps() const
{
    std::vector<VKLCatalogApp> result;
    for (const platform::DesktopEntry& entry : associations().index().applications()) {
        if (!entry.noDisplay)
            result.push_back(appOf(entry));
    }
    return result;
}

std::vector<VKLCatalogApp>
VKLMimeApplicationCatalog::apps(const std::vector<VKLCatalogFileType>& types) const
{
    std::vector<VKLCatalogApp> result;
    // An application that opens several types is listed once, at its first match: openers x, y for
    // one type and y, z for the next give x, y, z.
    QSet<QString> seen;
    for (const VKLCatalogFileType& type : types) {
        if (!type.typeIdentifier)
            continue;
        for (const platform::DesktopEntry& entry :
             associations().applicationsForMimeType(*type.typeIdentifier)) {
            if (!entry.noDisplay && !seen.contains(entry.id)) {
                seen.insert(entry.id);
                result.push_back(appOf(entry));
            }
        }
    }
    return result;
}

std::vector<VKLCatalogService>
VKLMimeApplicationCatalog::services(const VKLCatalogApp& app,
                                    const std::vector<VKLCatalogFileType>& types) const
{
    const auto entry = associations().index().application(app.identifier);
    // The index may still list an application whose desktop file has been removed since it was
    // read.
    if (!entry || !QFileInfo::exists(entry->filePath))
        return {};
    // An empty set counts as not computed, because scanIfNeeded() clears the set but leaves
    // m_openerTypes. Types without an opener are therefore looked up on each call.
    if (m_openerTypes != types || m_openers.isEmpty()) {
        m_openerTypes = types;
        m_openers.clear();
        for (const VKLCatalogApp& opener : apps(types))
            m_openers.insert(opener.identifier);
    }
    if (!m_openers.contains(app.identifier))
        return {};
    std::vector<VKLCatalogService> result;
    for (const platform::DesktopAction& action : entry->actions) {
        // "Convert/To PDF" gives "To PDF"; a name that ends in a slash gives nothing, and the
        // action's id is shown instead.
        const QString title = action.name.section(QLatin1Char('/'), -1);
        result.push_back({entry->id + QLatin1Char('/') + action.id,
                          title.isEmpty() ? action.id : title, entry->icon});
    }
    return result;
}

std::optional<QString>
VKLMimeApplicationCatalog::defaultHandler(const QString& typeIdentifier) const
{
    // The id is lowered here while appOf() keeps its case, so the two must be compared without
    // regard to case.
    if (auto entry = associations().defaultApplication(typeIdentifier))
        return entry->id.toLower();
    return std::nullopt;
}

void VKLMimeApplicationCatalog::scanIfNeeded()
{
    // The associations are tested first, because the clock runs only once they have been set.
    if (m_associations && m_readTime.elapsed() > rescanAfterMs) {
        m_associations.reset();
        m_openers.clear();
    }
}

void VKLMimeApplicationCatalog::rememberSelectedApp(const QString& path)
{
    QStringList remembered = VKLConf::cachedSelectedApps().value();
    if (remembered.contains(path))
        return;
    remembered.append(path);
    VKLConf::cachedSelectedApps().set(remembered);
}
