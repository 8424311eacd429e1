/*
 * Supplies the answers given before the window layer installs its own opener: no window and an
 * empty name. The two lookups have null defaults, so an implementation must write only the two
 * pure methods and may leave the others.
 */
#include "VKLWorkspaceOpener.h"

#include "Platform/Runtime/Logging.h"

VKLWorkspaceOpener::~VKLWorkspaceOpener() = default;

VKLWorkspaceWindow* VKLWorkspaceOpener::openedWorkspaceWindow(const QString&) const
{
    return nullptr;
}

VKLWorkspaceWindow* VKLWorkspaceOpener::currentWorkspaceWindow() const
{
    return nullptr;
}

namespace {

class NoWorkspaceOpener : public VKLWorkspaceOpener {
public:
    VKLWorkspaceWindow* openWorkspaceWindow(const QString& name, bool, bool) override
    {
        qCWarning(lcWorkspaces) << "No workspace window can be opened yet:" << name;
        return nullptr;
    }
    QString createSpace() override { return QString(); }
};

} // namespace

std::unique_ptr<VKLWorkspaceOpener> VKLWorkspaceOpener::makeDefault()
{
    return std::make_unique<NoWorkspaceOpener>();
}
