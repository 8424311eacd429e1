#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Lists one folder with readdir: lossless for names that are not UTF-8 and without the
// per-item work of QDir. "." and ".." are never listed.
class VKLFolderLister {
public:
    // One listed item: the open folder, the item's name as the system gives it, and its path.
    struct Item {
        int folderFd;
        const QByteArray& nativeName;
        const QByteArray& nativePath;
        const QString& name;
        const QString& path;
    };
    using Visitor = std::function<void(const Item& item)>;

    VKLFolderLister() = delete;

    // Visits the items in the order the file system gives them, leaving out names that begin
    // with "." unless `hiddenVisible`. Throws platform::FileError when the folder cannot be
    // opened or read.
    static void forEachItem(const QString& folder, bool hiddenVisible, const Visitor& visit);
    // The paths of those items.
    static QStringList listPaths(const QString& folder, bool hiddenVisible);
    // The number of items, hidden ones included; none when the folder cannot be listed.
    static std::optional<qsizetype> countItems(const QString& folder);
};
