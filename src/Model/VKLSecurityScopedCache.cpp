/*
 * Keeps two maps under one mutex: the stored grants, loaded from the settings at construction, and
 * the URLs of those confirmed in this run. Adding or checking a grant changes the maps under the
 * lock and copies the grants out; the settings are written from that copy after the lock is
 * released. A permission question asks the file system first and turns to the grants only when
 * that says no.
 */
#include "VKLSecurityScopedCache.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLNotificationNames.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Platform/Runtime/SharedInstance.h"

#include <QVariantMap>
#include <unistd.h>

namespace {

const QString kBookmarksKey = QStringLiteral("cached_bookmarks");
// Part of the bytes access() compares, so changing it would make every stored grant stale.
const QByteArray kGrantPrefix = QByteArrayLiteral("tarnix-grant ");

// The permission test: read (and, for a folder, search) or write.
bool isPermitted(const QString& path, bool writable)
{
    const QByteArray native = platform::encodeFileName(path);
    if (native.isEmpty() || native.contains('\0'))
        return false;
    if (writable)
        return ::access(native.constData(), W_OK) == 0;
    const auto facts = platform::FileSystem::shared().attributesFollowingLinks(path);
    if (!facts)
        return false;
    // Listing a folder takes read permission, but reaching the items in it takes search permission
    // as well.
    const int mode = facts->type == platform::ItemType::directory ? (R_OK | X_OK) : R_OK;
    return ::access(native.constData(), mode) == 0;
}

} // namespace

VKLSecurityScopedCache& VKLSecurityScopedCache::shared()
{
    static platform::SharedInstance<VKLSecurityScopedCache> instance;
    return instance.get();
}

VKLSecurityScopedCache::VKLSecurityScopedCache()
{
    const auto stored = platform::SettingsStore::shared().object(kBookmarksKey);
    if (!stored || stored->typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = stored->toMap();
    // Only the stored grants are filled here; a URL appears once access() has matched its grant
    // against the disk.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().typeId() == QMetaType::QByteArray)
            m_bookmarks.insert(it.key(), it.value().toByteArray());
    }
}

VKLSecurityScopedCache::~VKLSecurityScopedCache() = default;

QMap<QString, QByteArray> VKLSecurityScopedCache::cachedbookmarks() const
{
    std::lock_guard lock(m_mutex);
    return m_bookmarks;
}

QMap<QString, QUrl> VKLSecurityScopedCache::cachedurls() const
{
    std::lock_guard lock(m_mutex);
    return m_urls;
}

std::optional<QByteArray> VKLSecurityScopedCache::grantData(const QString& path)
{
    const auto facts = platform::FileSystem::shared().attributesFollowingLinks(path);
    if (!facts)
        return std::nullopt;
    // Device 2049 and inode 131 give "tarnix-grant 2049 131". Links are followed, so the grant of
    // a link describes its target.
    return kGrantPrefix + QByteArray::number(facts->device) + ' ' +
           QByteArray::number(facts->inode);
}

void VKLSecurityScopedCache::addURLs(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    QMap<QString, QByteArray> bookmarks;
    {
        std::lock_guard lock(m_mutex);
        for (const QUrl& url : urls) {
            const QString path = platform::pathFromFileUrl(url);
            const auto data = url.isLocalFile() ? grantData(path) : std::nullopt;
            if (!data)
                continue;
            // Runs with m_mutex already held and must not lock it again. It comes before the
            // insert because granting "/" also removes the entry for "/" itself.
            pruneInside(path);
            m_bookmarks.insert(path, *data);
            m_urls.insert(path, url);
        }
        bookmarks = m_bookmarks;
    }
    // Done after the lock is released: an observer that calls back into this store on the same
    // thread would otherwise wait on a mutex its own thread holds.
    storeBookmarks(bookmarks);
    QVariantList list;
    // The list carries every URL passed in, also those skipped above.
    for (const QUrl& url : urls)
        list.append(url);
    platform::NotificationCenter::defaultCenter().post(
        VKLNotificationName::zu_cached_security_scoped_updated, {{VKLUserInfoKey::urls, list}});
}

// Drops the grants strictly inside the folder; granting "/" drops every grant.
void VKLSecurityScopedCache::pruneInside(const QString& path)
{
    if (path.isEmpty())
        return;
    // The closing slash keeps "/a/bc" from counting as inside "/a/b".
    const QString folder = path.endsWith(u'/') ? path : path + u'/';
    // A copy of the keys, so removing from the map does not disturb the loop.
    const QStringList keys = m_bookmarks.keys();
    for (const QString& key : keys) {
        // A grant is looked up on its volume as stored, so a grant of a mount point itself
        // counts as lying on the volume around it.
        const bool fold = VKLDataCenter::shared().ignoresCase(key);
        const QString k = fold ? key.toLower() : key;
        const QString dir = fold ? folder.toLower() : folder;
        // For "/home/x/" the key "/home/x/docs" goes, while "/home/x" does not match. The size
        // test spares a key equal to the folder with its slash, except for "/".
        if (k.startsWith(dir) && (k.size() > dir.size() || dir == QStringLiteral("/"))) {
            m_bookmarks.remove(key);
            m_urls.remove(key);
        }
    }
}

std::optional<QUrl> VKLSecurityScopedCache::access(const QString& path)
{
    QMap<QString, QByteArray> bookmarks;
    {
        std::lock_guard lock(m_mutex);
        // A grant confirmed earlier in this run is answered from here, without another look at the
        // disk.
        if (const auto url = m_urls.constFind(path); url != m_urls.constEnd())
            return *url;
        const auto stored = m_bookmarks.constFind(path);
        if (stored == m_bookmarks.constEnd())
            return std::nullopt;
        // An item that is gone gives no data, which never equals a stored grant, so it falls
        // through to the removal below.
        if (grantData(path) == *stored) {
            const QUrl url = QUrl::fromLocalFile(path);
            m_urls.insert(path, url);
            return url;
        }
        // Gone or replaced: a stale grant is not renewed; the user grants the folder again.
        m_bookmarks.remove(path);
        bookmarks = m_bookmarks;
    }
    storeBookmarks(bookmarks);
    return std::nullopt;
}

bool VKLSecurityScopedCache::canAccess(const QString& path, bool writable)
{
    if (isPermitted(path, writable))
        return true;
    // Works on a copy, because access() takes the lock itself and may remove a grant during the
    // loop.
    const QStringList keys = cachedbookmarks().keys();
    for (const QString& key : keys) {
        // The paths are compared first, so grants that have nothing to do with this path are
        // neither checked nor dropped.
        if (!isSamePath(path, key) && !isInDirectory(path, key, true))
            continue;
        // A stale grant does not end the search: a folder further out may still hold a good one.
        if (access(key))
            return true;
    }
    return false;
}

void VKLSecurityScopedCache::setAccessRequester(AccessRequester requester)
{
    std::lock_guard lock(m_mutex);
    m_requester = std::move(requester);
}

void VKLSecurityScopedCache::requestAccess(const QString& folder, std::function<void(bool)> done)
{
    AccessRequester requester;
    {
        std::lock_guard lock(m_mutex);
        // Copied out so that it is called without the lock; an answer given at once runs
        // addURLs(), which locks.
        requester = m_requester;
    }
    if (!requester) {
        done(false);
        return;
    }
    // The answer may come much later and uses this store, which must still exist then.
    requester(folder, [this, folder, done = std::move(done)](const QList<QUrl>& chosen) {
        addURLs(chosen);
        // Asked afresh rather than taken from the choice: the user may have cancelled, or picked a
        // folder that does not cover this one.
        done(canAccess(folder, false));
    });
}

void VKLSecurityScopedCache::storeBookmarks(const QMap<QString, QByteArray>& bookmarks) const
{
    QVariantMap stored;
    for (auto it = bookmarks.begin(); it != bookmarks.end(); ++it)
        stored.insert(it.key(), it.value());
    // Replaces the whole stored map, so a grant dropped from memory leaves the settings too.
    platform::SettingsStore::shared().setObject(kBookmarksKey, stored);
}
