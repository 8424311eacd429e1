/*
 * Turns an effect into a sound name and passes it to the installed player. An effect without a
 * name ends before the setting is read, and the setting is asked on every call.
 */
#include "VKLSoundManager.h"

#include "Platform/Runtime/SharedInstance.h"
#include "VKLConf.h"

VKLSoundManager& VKLSoundManager::shared()
{
    static platform::SharedInstance<VKLSoundManager> instance;
    return instance.get();
}

void VKLSoundManager::setPlayer(Player player)
{
    m_player = std::move(player);
}

bool VKLSoundManager::play(VKLSoundEffect effect) const
{
    const QString name = rawValue(effect);
    if (name.isEmpty())
        return false;
    if (!VKLConf::soundEffectOn().value())
        return false;
    return m_player ? m_player(name) : false;
}
