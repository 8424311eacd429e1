/*
 * Offers a request for item properties to the installed handler first and passes it to the desktop
 * as file URLs when there is none or it declines.
 */
#include "VKLItemProperties.h"

#include "Platform/Desktop/SystemDesktop.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Logging.h"

namespace {

// Built on first use, so it can be set during static initialization; it starts empty, which is
// tested before the call.
VKLItemPropertiesHandler& ownHandler()
{
    static VKLItemPropertiesHandler handler;
    return handler;
}

} // namespace

void setOwnItemPropertiesHandler(VKLItemPropertiesHandler handler)
{
    ownHandler() = std::move(handler);
}

void showItemProperties(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (const VKLItemPropertiesHandler& handler = ownHandler(); handler && handler(paths))
        return;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(platform::fileUrlFromPath(path));
    platform::SystemDesktop::shared().showItemProperties(urls, [](bool shown) {
        if (!shown)
            qCWarning(lcDesktop, "no file browser answered the request for item properties");
    });
}
