#pragma once

#include <QString>

// The sound effects; each raw value is the name of its sound.
enum class VKLSoundEffect {
    silence,      // ""
    file_removed, // "file removed"
    file_added,   // "file added"
    empty_trash,  // "empty trash"
};

QString rawValue(VKLSoundEffect effect);
