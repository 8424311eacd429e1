#pragma once

#include "SpaceView/VKLApplicationCatalog.h"

#include <QElapsedTimer>
#include <QSet>
#include <memory>

namespace platform {
class MimeAssociations;
struct DesktopEntry;
} // namespace platform

// The application catalog answered from the desktop's own records: the installed desktop
// entries and the mimeapps.list defaults. An application opens the types its entry lists (and
// the types those are a kind of); its desktop actions are its services. The records are read on
// first use and read again by scanIfNeeded when they are older than a minute. Main thread.
class VKLMimeApplicationCatalog : public VKLApplicationCatalog {
public:
    VKLMimeApplicationCatalog();
    // Over records read elsewhere (tests).
    explicit VKLMimeApplicationCatalog(std::unique_ptr<platform::MimeAssociations> associations);
    ~VKLMimeApplicationCatalog() override;

    std::vector<VKLCatalogApp> apps() const override;
    std::vector<VKLCatalogApp> apps(const std::vector<VKLCatalogFileType>& types) const override;
    std::vector<VKLCatalogService>
    services(const VKLCatalogApp& app, const std::vector<VKLCatalogFileType>& types) const override;
    std::optional<QString> defaultHandler(const QString& typeIdentifier) const override;
    void scanIfNeeded() override;
    void rememberSelectedApp(const QString& path) override;

    static VKLCatalogApp appOf(const platform::DesktopEntry& entry);

private:
    const platform::MimeAssociations& associations() const;

    // The openers of the last types asked about: a menu asks every application in a row.
    mutable std::vector<VKLCatalogFileType> m_openerTypes;
    mutable QSet<QString> m_openers;
    mutable std::unique_ptr<platform::MimeAssociations> m_associations;
    mutable QElapsedTimer m_readTime;
};
