/*
 * Gives the shared catalog an implementation that answers each query with an empty result, so
 * callers can ask without first checking whether an index was installed.
 */
#include "VKLApplicationCatalog.h"

namespace {

// Before the program installs its index nothing is known, so menus offer only "Other...".
class NoApplications : public VKLApplicationCatalog {
public:
    std::vector<VKLCatalogApp> apps() const override { return {}; }
    std::vector<VKLCatalogApp> apps(const std::vector<VKLCatalogFileType>&) const override
    {
        return {};
    }
    std::vector<VKLCatalogService> services(const VKLCatalogApp&,
                                            const std::vector<VKLCatalogFileType>&) const override
    {
        return {};
    }
    std::optional<QString> defaultHandler(const QString&) const override { return std::nullopt; }
    // Both calls are dropped. A path passed to rememberSelectedApp() at this stage is not kept for
    // an index installed later.
    void scanIfNeeded() override {}
    void rememberSelectedApp(const QString&) override {}
};

} // namespace

std::unique_ptr<VKLApplicationCatalog> VKLApplicationCatalog::makeDefault()
{
    return std::make_unique<NoApplications>();
}
