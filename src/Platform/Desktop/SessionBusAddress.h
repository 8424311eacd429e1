#pragma once

#include <QByteArray>

namespace platform {

// Without a session bus address, libdbus looks for $XDG_RUNTIME_DIR/bus and then "autolaunches"
// one: it forks the running program to start a bus of its own for the X display. Forked from a
// program whose threads already run, the child can hang on a lock one of them held (the window
// then never shows); without the launcher it only fails later. A desktop without a bus simply
// has no bus services here: the address then names a socket that cannot exist, so every
// connection fails at once and the program goes on without them (single instance has its own
// channel; the file-manager service and the tray's bus protocol are not offered).
// Call first in main, before any thread starts; answers whether it set the address.
bool avoidSessionBusAutolaunch();

// The address used when there is no bus.
inline constexpr char kNoSessionBusAddress[] = "unix:path=/nonexistent/no-session-bus";

} // namespace platform
