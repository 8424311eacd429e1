#include "SharedIcon.h"

#include <QHash>
#include <mutex>

namespace platform {

QIcon sharedIcon(const QString& key, const std::function<QIcon()>& make)
{
    static std::mutex mutex;
    static QHash<QString, QIcon> icons;
    // A change of theme may find the icon where the last theme had none.
    const QString themedKey = QIcon::themeName() + QLatin1Char('\n') + key;
    {
        std::lock_guard lock(mutex);
        const auto found = icons.constFind(themedKey);
        if (found != icons.constEnd())
            return *found;
    }
    QIcon icon = make();
    std::lock_guard lock(mutex);
    return *icons.insert(themedKey, std::move(icon));
}

} // namespace platform
