#pragma once

#include "VKLVirtualDesktops.h"

// Virtual desktops of an X11 window manager, through the desktop properties and messages of
// the Extended Window Manager Hints.
class X11VirtualDesktops : public VKLVirtualDesktops {
public:
    // Whether the program runs on X11 with the means to talk to the window manager.
    static bool available();

    void moveToCurrentDesktop(QWidget& window) override;
};
