#include "VKLWorkspaceOpener.h"

#include <cstdio>

VKLWorkspaceOpener::~VKLWorkspaceOpener() = default;

namespace {

class NoWorkspaceOpener : public VKLWorkspaceOpener {
public:
    VKLWorkspaceWindow* openWorkspaceWindow(const QString& name, bool, bool) override
    {
        std::printf("No workspace window can be opened yet: %s\n", qPrintable(name));
        return nullptr;
    }
    QString createSpace() override { return QString(); }
};

} // namespace

std::unique_ptr<VKLWorkspaceOpener> VKLWorkspaceOpener::makeDefault()
{
    return std::make_unique<NoWorkspaceOpener>();
}
