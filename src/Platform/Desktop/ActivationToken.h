#pragma once

#include <QString>

namespace platform {

// Hands a token the desktop issued for bringing a window forward (a launcher's
// `desktop-startup-id`, a portal's `activation_token`, a second launch's own token) to the next
// window the program activates: on Wayland only a window activated with such a token may take
// the focus, and Qt's Wayland platform takes it from XDG_ACTIVATION_TOKEN. A text that cannot be
// a token (too long, spaces or control characters) is ignored: it comes from another process.
void adoptActivationToken(const QString& token);

// After a window was activated: a token is good for one activation. Qt's Wayland platform
// clears the variable where the compositor takes tokens; elsewhere it is cleared here, so no
// program started later inherits it.
void activationTokenSpent();

// The token the desktop gave this launch: XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID (X11
// launchers, and GTK's on Wayland, set that one); empty without one. Read before the
// application object exists: Qt's X11 platform takes DESKTOP_STARTUP_ID for itself.
QString launchActivationToken();

// Takes the launch's token variables out of the environment: it was meant for this launch
// alone, never for the programs it starts.
void forgetLaunchActivationToken();

} // namespace platform
