#pragma once

#include <atomic>
#include <cstdlib>

// A container of window controllers kept in a static object. Qt ends the process with exit()
// when the display goes away (the X server dies, the session's connection breaks), with no
// aboutToQuit: the static objects are then destroyed, and with them a container still holding
// windows, after Qt's own static objects that a widget's destructor uses are gone (a crash, and
// Qt's warnings on the way). At that exit the windows still held are left to the system; at any
// other time (a window closed, the application's own end, a test's reset) they go as usual.
template <class Container> class VKLWindowsHeldPastExit : public Container {
public:
    VKLWindowsHeldPastExit()
    {
        // Registered after the static object that owns the first container was made, so it
        // runs before that object goes.
        static const bool watching = (std::atexit([] { exiting().store(true); }), true);
        (void)watching;
    }
    ~VKLWindowsHeldPastExit()
    {
        if (!exiting().load() || this->empty())
            return;
        // Reachable from a static pointer, so no leak check counts it.
        static Container* left = nullptr;
        left = new Container;
        left->swap(*this);
    }
    VKLWindowsHeldPastExit(const VKLWindowsHeldPastExit&) = delete;
    VKLWindowsHeldPastExit& operator=(const VKLWindowsHeldPastExit&) = delete;

private:
    static std::atomic<bool>& exiting()
    {
        static std::atomic<bool> flag{false};
        return flag;
    }
};
