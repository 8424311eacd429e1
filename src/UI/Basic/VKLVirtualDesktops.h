#pragma once

#include "Platform/Runtime/Injectable.h"

#include <memory>

class QWidget;

// The desktop's virtual desktops (workspaces), as far as a client may move its windows between
// them. On Wayland the compositor alone decides, and nothing happens.
class VKLVirtualDesktops : public platform::InjectableService<VKLVirtualDesktops> {
public:
    virtual ~VKLVirtualDesktops();

    // Puts the window on the desktop the user is looking at: before it is shown, or at once
    // when it already is.
    virtual void moveToCurrentDesktop(QWidget& window) = 0;

private:
    friend class platform::InjectableService<VKLVirtualDesktops>;
    static std::unique_ptr<VKLVirtualDesktops> makeDefault();
};
