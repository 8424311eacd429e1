#pragma once

#include <QString>

// General helpers shared by every subsystem; all static.
class VKLUtils {
public:
    VKLUtils() = delete;

    // The home folder of the user's account (from the user database, $HOME as the fallback),
    // worked out on the first call and kept. Every "home" of the settings and paths means it.
    static QString realHomeDirectory();
};
