#include "VKLItemProperties.h"

#include "Platform/Desktop/SystemDesktop.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Logging.h"

void showItemProperties(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(platform::fileUrlFromPath(path));
    if (urls.isEmpty())
        return;
    platform::SystemDesktop::shared().showItemProperties(urls, [](bool shown) {
        if (!shown)
            qCWarning(lcDesktop, "no file browser answered the request for item properties");
    });
}
