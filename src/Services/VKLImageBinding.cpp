#include "VKLImageBinding.h"

#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/MainThread.h"
#include "VKLFileThumbLoader.h"
#include "VKLIconKeys.h"

#include <QGuiApplication>
#include <QScreen>
#include <functional>

namespace {

void setImageIfChanged(VKLImageTarget& target, const QImage& image)
{
    if (target.image() != image)
        target.setImage(image);
}

std::optional<QString> value(const QHash<QString, QString>& descriptor, const QString& name)
{
    const auto found = descriptor.constFind(name);
    return found == descriptor.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

qreal screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// Starts a new request on the target: results of earlier ones are stale from now on.
quint64 newToken(VKLImageTarget& target)
{
    return ++target.token;
}

// Runs `work` with the target when it is still alive and still on the same request.
template <class Work>
auto whileCurrent(const std::shared_ptr<VKLImageTarget>& target, quint64 token, Work work)
{
    return [weak = std::weak_ptr<VKLImageTarget>(target), token, work](const QImage& icon) {
        const auto alive = weak.lock();
        if (alive && alive->token == token)
            work(alive, icon);
    };
}

std::optional<QDateTime> entryDate(const VKLFileEntry& entry)
{
    return entry.modifiedDate() ? entry.modifiedDate() : entry.creationDate();
}

// What a thumbnail request knows of its item; read from the file only for a bare path.
struct ThumbnailFacts {
    bool isAlias = false;
    std::optional<QString> extension; // looking through a cloud placeholder
    std::optional<QDateTime> modificationDate;
    // The type read from the first bytes of a file whose name does not tell it: it decides in
    // place of the extension.
    std::optional<QString> contentType;

    static ThumbnailFacts ofPath(const QString& path, const std::optional<QDateTime>& date)
    {
        return {isAliasFile(platform::fileUrlFromPath(path)), fileExtension(path), date};
    }
    // What an item's icon facts tell, with its date.
    static ThumbnailFacts of(const QString& name, const VKLIconFacts& icon,
                             const std::optional<QDateTime>& date)
    {
        return {icon.isAlias, fileExtension(name), date, icon.ext ? std::nullopt : icon.uti};
    }
    bool wanted(double width) const
    {
        if (isAlias)
            return false;
        return contentType ? wantsThumbnailForType(*contentType, width)
                           : wantsThumbnailForExtension(extension, width);
    }
};

void startThumbnail(const std::shared_ptr<VKLFileThumbLoadOperation>& operation)
{
    auto& loader = VKLFileThumbLoader::shared();
    const QString key = operation->thumbKey();
    const auto found = loader.thumbMap().constFind(key);
    if (found == loader.thumbMap().constEnd()) {
        loader.addOperation(operation);
        return;
    }
    loader.touchThumbKey(key);
    operation->setImage(*found);
}

void setIconThenThumbnail(const std::shared_ptr<VKLImageTarget>& target, const QImage& icon,
                          const ThumbnailFacts& facts, const QString& path, const QSizeF& thumbSize)
{
    setImageIfChanged(*target, icon);
    QDateTime date = facts.modificationDate.value_or(QDateTime());
    if (!facts.modificationDate) {
        if (const auto facts = platform::FileSystem::shared().attributesFollowingLinks(path)) {
            date = QDateTime::fromMSecsSinceEpoch(qint64(facts->modificationTime.tv_sec) * 1000 +
                                                  facts->modificationTime.tv_nsec / 1000000);
        } else {
            date = QDateTime::currentDateTime();
        }
    }
    auto operation =
        std::make_shared<VKLFileThumbLoadOperation>(target, path, date, thumbSize, screenScale());
    target->thumbKey = operation->thumbKey();
    if (!facts.wanted(thumbSize.width()))
        return;
    // Later, as the caller's own image changes of this turn come first.
    platform::runOnMainThread([operation] {
        if (operation->isValid())
            startThumbnail(operation);
    });
}

// The item's type icon from the cache at once, else its own icon when loaded, handed to `show`
// while the target is still on this request.
void withIcon(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
              const std::optional<QString>& key, const QSizeF& size,
              std::function<void(const std::shared_ptr<VKLImageTarget>&, const QImage&)> show)
{
    const quint64 token = newToken(*target);
    auto& loader = VKLFileThumbLoader::shared();
    if (key) {
        const auto found = loader.iconMap().constFind(*key);
        if (found != loader.iconMap().constEnd()) {
            show(target, *found);
            return;
        }
    }
    loader.iconForFile(path, key, size, whileCurrent(target, token, std::move(show)));
}

// The icon the facts key (from the cache, else loaded), then the thumbnail they call for.
void showByFacts(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
                 const VKLIconFacts& icon, const ThumbnailFacts& facts, const QSizeF& size)
{
    withIcon(target, path, iconKeyForFacts(icon, size), size,
             [facts, path, size](const auto& alive, const QImage& image) {
                 setIconThenThumbnail(alive, image, facts, path, size);
             });
}

} // namespace

void loadIcon(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
              const std::optional<QString>& ext, const std::optional<QString>& uti,
              const QSizeF& size)
{
    withIcon(target, path, iconKeyForRequest(path, ext, uti, size), size,
             [](const auto& alive, const QImage& icon) { setImageIfChanged(*alive, icon); });
}

void setIconForPath(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
                    const QSizeF& size)
{
    const auto descriptor = iconDescriptorForPath(path);
    const auto ext = value(descriptor, QStringLiteral("ext"));
    const auto uti = value(descriptor, QStringLiteral("uti"));
    target->setImage(VKLFileThumbLoader::shared().cachedIcon(ext, uti, size));
    loadIcon(target, path, ext, uti, size);
}

void loadThumbnail(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
                   const std::optional<QString>& ext, const std::optional<QString>& uti,
                   const QSizeF& iconSize, const QSizeF& thumbSize,
                   const std::optional<QDateTime>& modificationDate)
{
    const ThumbnailFacts facts = ThumbnailFacts::ofPath(path, modificationDate);
    withIcon(target, path, iconKeyForRequest(path, ext, uti, iconSize), iconSize,
             [facts, path, thumbSize](const auto& alive, const QImage& icon) {
                 setIconThenThumbnail(alive, icon, facts, path, thumbSize);
             });
}

bool setCachedThumbnail(const std::shared_ptr<VKLImageTarget>& target, const VKLFileEntryPtr& entry,
                        const QSizeF& size)
{
    newToken(*target);
    const auto date = entryDate(*entry);
    const QString key = thumbKey(entry->path(), date ? date->toMSecsSinceEpoch() : 0, size);
    auto& loader = VKLFileThumbLoader::shared();
    const auto found = loader.thumbMap().constFind(key);
    if (found == loader.thumbMap().constEnd())
        return false;
    loader.touchThumbKey(key);
    target->thumbKey = key;
    target->setImage(*found);
    return true;
}

void setThumbnail(const std::shared_ptr<VKLImageTarget>& target, const VKLFileEntryPtr& entry,
                  const QSizeF& size)
{
    if (setCachedThumbnail(target, entry, size))
        return;
    target->thumbKey.reset();
    // Everything the request needs the entry already holds: no file is read here.
    const VKLIconFacts icon = VKLIconFacts::of(*entry);
    showByFacts(target, entry->path(), icon,
                ThumbnailFacts::of(entry->name, icon,
                                   entryDate(*entry).value_or(QDateTime::currentDateTime())),
                size);
}

void setThumbnailOfPath(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
                        const QSizeF& size, bool foundAsFolder)
{
    const quint64 token = newToken(*target);
    target->thumbKey.reset();
    const std::weak_ptr<VKLImageTarget> weak = target;
    VKLFileThumbLoader::shared().readItemFacts(path, [weak, token, path, size, foundAsFolder](
                                                         const VKLItemImageFacts& facts) {
        const auto alive = weak.lock();
        if (!alive || alive->token != token)
            return;
        // Nothing could be read: the item is gone. What the walk saw still tells a folder,
        // whose own icon can no longer be asked for.
        if (!facts.modificationDate && foundAsFolder) {
            auto& loader = VKLFileThumbLoader::shared();
            const auto cached = loader.iconMap().constFind(iconKey(folderTypeIdentifier, size));
            if (cached != loader.iconMap().constEnd())
                return setImageIfChanged(*alive, *cached);
            return loader.iconForFileType(
                folderTypeIdentifier, size,
                whileCurrent(alive, token, [](const auto& target, const QImage& icon) {
                    setImageIfChanged(*target, icon);
                }));
        }
        const QDateTime date = facts.modificationDate.value_or(QDateTime::currentDateTime());
        showByFacts(alive, path, facts.icon,
                    ThumbnailFacts::of(platform::nameOfPath(path), facts.icon, date), size);
    });
}
