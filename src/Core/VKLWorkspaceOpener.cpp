#include "VKLWorkspaceOpener.h"

#include "Platform/Runtime/Logging.h"

VKLWorkspaceOpener::~VKLWorkspaceOpener() = default;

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
