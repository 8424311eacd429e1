#pragma once

#include "Vocabulary/VKLApplicationCatalog.h"

class VKLAppManager;

// The menus' application catalog answered by the application index: the indexed applications
// that open every type of a selection, their Services, and the desktop's default application
// of a type as the index's entries and the mimeapps.list files name it. Every question that
// lists applications may start a background rescan; answers come from the index as it stands.
// Main thread.
class VKLAppIndexCatalog : public VKLApplicationCatalog {
public:
    explicit VKLAppIndexCatalog(VKLAppManager& manager);

    std::vector<VKLCatalogApp> apps() const override;
    std::vector<VKLCatalogApp> apps(const std::vector<VKLCatalogFileType>& types) const override;
    std::vector<VKLCatalogService>
    services(const VKLCatalogApp& app, const std::vector<VKLCatalogFileType>& types) const override;
    std::optional<QString> defaultHandler(const QString& typeIdentifier) const override;
    void scanIfNeeded() override;
    void rememberSelectedApp(const QString& path) override;

private:
    VKLAppManager& m_manager;
};
