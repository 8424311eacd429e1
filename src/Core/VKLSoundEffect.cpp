/*
 * Maps each effect to its sound's name; silence falls out of the switch to the null string, and
 * the missing default label lets compilers report an unhandled effect.
 */
#include "VKLSoundEffect.h"

QString rawValue(VKLSoundEffect effect)
{
    switch (effect) {
    case VKLSoundEffect::silence:
        break;
    case VKLSoundEffect::file_removed:
        return QStringLiteral("file removed");
    case VKLSoundEffect::file_added:
        return QStringLiteral("file added");
    case VKLSoundEffect::empty_trash:
        return QStringLiteral("empty trash");
    }
    return QString();
}
