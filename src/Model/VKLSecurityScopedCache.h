#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <functional>
#include <mutex>
#include <optional>

// The single store of folders the user has granted. There is no sandbox here, so a grant opens
// nothing the permissions do not: it records the folder's path with its device and inode under
// "cached_bookmarks", so a folder chosen once stays "granted" across runs until it is replaced
// by another item (another inode at the path makes the grant stale, and it is dropped).
//
// Reading a folder needs read and search permission, writing needs write permission; a grant
// of an enclosing folder counts as permission where those are missing. Safe from any thread.
class VKLSecurityScopedCache {
public:
    // Asks the user for folders (the open panel is UI, so it is plugged in here): given the
    // folder to suggest, answers later on the main thread with the chosen folders (empty
    // when the user cancelled).
    using AccessRequester = std::function<void(
        const QString& folder, std::function<void(const QList<QUrl>& chosen)> answer)>;

    static VKLSecurityScopedCache& shared();

    // Reads the stored grants; entries whose value is not data are left out.
    VKLSecurityScopedCache();
    virtual ~VKLSecurityScopedCache();
    VKLSecurityScopedCache(const VKLSecurityScopedCache&) = delete;
    VKLSecurityScopedCache& operator=(const VKLSecurityScopedCache&) = delete;

    // Path -> stored grant (the form kept under "cached_bookmarks").
    virtual QMap<QString, QByteArray> cachedbookmarks() const;
    // Path -> URL of the grants usable in this run.
    virtual QMap<QString, QUrl> cachedurls() const;
    // Records each URL as granted (dropping the grants inside it), stores the grants and posts
    // "zu_cached_security_scoped_updated" with the URLs. A URL whose item cannot be described
    // is skipped. Granting the home folder or a folder around it reloads the tags. An empty
    // list does nothing. Main thread (it posts and reloads).
    virtual void addURLs(const QList<QUrl>& urls);
    // The usable URL of a stored grant; a grant whose item is gone or replaced is dropped.
    virtual std::optional<QUrl> access(const QString& path);
    // Whether the path can be used (written to, with `writable`): the permissions first, then
    // the grants of the path itself and of the folders around it.
    bool canAccess(const QString& path, bool writable);

    void setAccessRequester(AccessRequester requester);
    // Asks the user for the folder through the requester and records what they choose;
    // `done` then says whether the folder can be read. Without a requester `done` gets false.
    void requestAccess(const QString& folder, std::function<void(bool usable)> done);

    // The stored form of a grant for the item at the path; none when it cannot be described.
    static std::optional<QByteArray> grantData(const QString& path);

private:
    void storeBookmarks(const QMap<QString, QByteArray>& bookmarks) const;
    void pruneInside(const QString& path);

    mutable std::mutex m_mutex;
    QMap<QString, QByteArray> m_bookmarks;
    QMap<QString, QUrl> m_urls;
    AccessRequester m_requester;
};
