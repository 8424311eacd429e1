#pragma once

#include <QStringList>

namespace platform {
struct AlertMessage;
}

// The folders whose copies an earlier run began and never finished (it crashed or was killed):
// they stand under their final names and may lack items. The user is told where they are at
// the next start; nothing is removed, since the folder may hold what the user has added since.
class VKLCutShortCopies {
public:
    VKLCutShortCopies() = delete;

    static platform::AlertMessage alertFor(const QStringList& folders);
    // Shows the alert (main thread); nothing for none.
    static void announce(const QStringList& folders);
};
