#pragma once

#include "Platform/Runtime/StandardLocations.h"
#include "Services/VKLFileTagManager.h"

#include <QByteArray>
#include <QDir>
#include <QSaveFile>

namespace tarnix::test {

// Replaces the tag store's files and reloads it: `items` are the tag list's entries
// ({"n": ..., "l": ...}), `favorites` a JSON array of names.
inline VKLFileTagManager& tagStoreWith(const QByteArray& items, const QByteArray& favorites = {})
{
    const auto write = [](const QString& name, const QByteArray& content) {
        QDir().mkpath(platform::configFolder());
        QSaveFile file(platform::configFolder() + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.commit();
    };
    write("tags.json",
          R"({"values": {"FinderTagDict": {"value": {"FinderTags": [)" + items + "]}}}}");
    if (!favorites.isEmpty())
        write("favorite_tags.json", R"({"FavoriteTagNames": )" + favorites + "}");
    VKLFileTagManager::shared().reloadTags();
    return VKLFileTagManager::shared();
}

} // namespace tarnix::test
