#pragma once

#include "Model/VKLFileEntry.h"
#include "VKLImageTarget.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

// What image targets call to show an item's icon and thumbnail: what is cached at once, the
// rest when it has loaded. Every call gives the target a new token, and a result that arrives
// for an older token (the target shows another item by now) is dropped. Main thread.

// The cached type icon at once when there is one; otherwise the file's icon when it arrives.
void loadIcon(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
              const std::optional<QString>& ext, const std::optional<QString>& uti,
              const QSizeF& size);

// The cached type icon (or no image) at once; later the file's icon when it was not cached.
void setIconForPath(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
                    const QSizeF& size);

// The icon as loadIcon, then, when the item gets a thumbnail at that width, its thumbnail from
// the cache or when made. Links show only their icon.
void loadThumbnail(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
                   const std::optional<QString>& ext, const std::optional<QString>& uti,
                   const QSizeF& iconSize, const QSizeF& thumbSize,
                   const std::optional<QDateTime>& modificationDate);

// True with the cached thumbnail of the entry shown at once; false with nothing changed.
bool setCachedThumbnail(const std::shared_ptr<VKLImageTarget>& target, const VKLFileEntryPtr& entry,
                        const QSizeF& size);

// The cached thumbnail at once; otherwise as loadThumbnail for the entry's path.
void setThumbnail(const std::shared_ptr<VKLImageTarget>& target, const VKLFileEntryPtr& entry,
                  const QSizeF& size);

// The icon and thumbnail of an item known by its path alone (a search result), the same as a
// pane shows for its entry: what the entry would know (kind, link, lock, date, and the type from
// the first bytes where the name does not tell it) is read on the loader's icon queue, never
// here; the target shows nothing new until then. `foundAsFolder`: the item was a folder (or a
// link to one) when it was found; an item gone since keeps the folder icon by that.
void setThumbnailOfPath(const std::shared_ptr<VKLImageTarget>& target, const QString& path,
                        const QSizeF& size, bool foundAsFolder = false);
