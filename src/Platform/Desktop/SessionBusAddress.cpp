#include "SessionBusAddress.h"

#include <cstdlib>
#include <sys/stat.h>

namespace platform {

bool avoidSessionBusAutolaunch()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return false;
    // The bus a systemd user session (or the desktop) runs beside the user's runtime folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat facts {};
        const QByteArray socket = QByteArray(runtime) + "/bus";
        if (::stat(socket.constData(), &facts) == 0 && S_ISSOCK(facts.st_mode))
            return false;
    }
    return ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBusAddress, 1) == 0;
}

} // namespace platform
