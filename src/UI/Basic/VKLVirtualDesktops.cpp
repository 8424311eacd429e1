#include "VKLVirtualDesktops.h"

#include "X11VirtualDesktops.h"

namespace {

// Where the compositor places windows on its own desktops.
class CompositorVirtualDesktops : public VKLVirtualDesktops {
public:
    void moveToCurrentDesktop(QWidget&) override {}
};

} // namespace

VKLVirtualDesktops::~VKLVirtualDesktops() = default;

std::unique_ptr<VKLVirtualDesktops> VKLVirtualDesktops::makeDefault()
{
    if (X11VirtualDesktops::available())
        return std::make_unique<X11VirtualDesktops>();
    return std::make_unique<CompositorVirtualDesktops>();
}
