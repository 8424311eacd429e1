/*
 * Passes a request for item properties to the desktop as file URLs and, when the desktop reports
 * that nothing was shown, falls back to one process-wide handler that can be replaced.
 */
#include "VKLItemProperties.h"

#include "Platform/Desktop/SystemDesktop.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Logging.h"

namespace {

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
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(platform::fileUrlFromPath(path));
    // No other file browser on the bus, or one that refused: the user still gets a window.
    platform::SystemDesktop::shared().showItemProperties(urls, [paths](bool shown) {
        if (shown)
            return;
        // Looked up when the answer comes, not when the request is made, so a handler set in
        // between is used.
        if (const VKLItemPropertiesHandler& handler = ownHandler())
            handler(paths);
        else
            qCWarning(lcDesktop, "no file browser answered the request for item properties");
    });
}
