/*
 * Finds an application's entry and resolves its icon to a file path or a ready icon. An unknown
 * application gives no path, but an empty icon name for the second lookup.
 */
#include "AppIcons.h"

#include "Platform/Desktop/ApplicationIcon.h"
#include "VKLOpeningSupport.h"

std::optional<QString> appIconPath(const QString& application)
{
    const auto entry = VKLOpeningSupport::applicationAt(application);
    if (!entry)
        return std::nullopt;
    return platform::iconFilePath(entry->icon);
}

QIcon appIcon(const QString& application)
{
    const auto entry = VKLOpeningSupport::applicationAt(application);
    return platform::applicationIcon(entry ? entry->icon : QString());
}
