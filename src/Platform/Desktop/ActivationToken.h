#pragma once

#include <QString>

namespace platform {

// Hands a token the desktop issued for bringing a window forward (a launcher's
// `desktop-startup-id`, a portal's `activation_token`) to the next window the program
// activates: on Wayland only a window activated with such a token may take the focus, and
// Qt's Wayland platform takes it from XDG_ACTIVATION_TOKEN. A text that cannot be a token (too
// long, spaces or control characters) is ignored: it comes from another process.
void adoptActivationToken(const QString& token);

} // namespace platform
