#pragma once

#include "VKLSoundEffect.h"

#include <QString>
#include <functional>

// Plays the sound effects when "settings_sound_effect_on" allows. The sounds themselves are
// the user interface's business: it installs a player (for instance one that beeps); without
// one every effect is silent. Main thread only.
class VKLSoundManager {
public:
    // Given a sound's name, starts it without waiting and tells whether it started.
    using Player = std::function<bool(const QString& soundName)>;

    static VKLSoundManager& shared();

    void setPlayer(Player player);

    // Whether the effect started: never for silence, nor when sounds are off or no player is
    // installed.
    bool play(VKLSoundEffect effect) const;

private:
    Player m_player;
};
