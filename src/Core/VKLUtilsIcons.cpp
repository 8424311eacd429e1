// VKLUtils: the icons of applications.
#include "Platform/Desktop/ApplicationIcon.h"
#include "VKLOpeningSupport.h"
#include "VKLUtils.h"

std::optional<QString> VKLUtils::appIconPath(const QString& application)
{
    const auto entry = VKLOpeningSupport::applicationAt(application);
    // An unknown application ends here, so iconFilePath is asked only about the icon of an entry
    // that was found.
    if (!entry)
        return std::nullopt;
    return platform::iconFilePath(entry->icon);
}

QIcon VKLUtils::appIcon(const QString& application)
{
    const auto entry = VKLOpeningSupport::applicationAt(application);
    // An unknown application still reaches applicationIcon, with a null icon name.
    return platform::applicationIcon(entry ? entry->icon : QString());
}
