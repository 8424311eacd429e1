/*
 * Checks how grants to folders are added, merged, saved in the settings and asked about, using
 * folders that the cases make on disk. Grants enter through addURLs(), called directly or by way
 * of a requester's reply. The helpers granted() and stored() read the keys held in memory and in
 * the settings as sets, so a case can compare both without regard to order. The fixture collects
 * the userInfo of each update notification in `posted`.
 */
#include "Model/VKLSecurityScopedCache.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLNotificationNames.h"
#include "Core/VolumeFixtures.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QSet>

namespace {

class VKLSecurityScopedCacheTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        observer = platform::NotificationCenter::defaultCenter().observe(
            VKLNotificationName::zu_cached_security_scoped_updated,
            [this](const platform::Notification& n) { posted.append(n.userInfo); });
    }

    // Makes the folder before naming it, so the URL given to the cache points at something that
    // exists.
    QUrl folder(const QString& relative)
    {
        makeDir(path(relative));
        return QUrl::fromLocalFile(path(relative));
    }

    static QSet<QString> granted(const VKLSecurityScopedCache& cache)
    {
        const QStringList keys = cache.cachedbookmarks().keys();
        return QSet<QString>(keys.begin(), keys.end());
    }

    // An absent setting and an empty map both give an empty set here; a case that must tell them
    // apart asks the settings store itself.
    static QSet<QString> stored()
    {
        const auto value = platform::SettingsStore::shared().object("cached_bookmarks");
        const QStringList keys = value ? value->toMap().keys() : QStringList();
        return QSet<QString>(keys.begin(), keys.end());
    }

    platform::ObserverToken observer;
    QList<QVariantMap> posted;
};

TEST_F(VKLSecurityScopedCacheTest, AGrantReplacesTheGrantsInsideIt)
{
    auto& cache = VKLSecurityScopedCache::shared();
    // "a/Projects2" begins with the text "a/Projects" but is not inside that folder, so a bare
    // prefix comparison would wrongly drop it when "a/Projects" is granted.
    cache.addURLs({folder("a/Projects/App"), folder("a/Projects2")});
    cache.addURLs({folder("a/Projects")});
    const QSet<QString> expected{path("a/Projects"), path("a/Projects2")};
    EXPECT_EQ(granted(cache), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(QSet<QString>(cache.cachedurls().keyBegin(), cache.cachedurls().keyEnd()), expected);

    // The root already ends with a slash: a check that added another would look for "//" and leave
    // the older grants in place.
    cache.addURLs({QUrl::fromLocalFile("/")});
    EXPECT_EQ(granted(cache), QSet<QString>{"/"});
}

TEST_F(VKLSecurityScopedCacheTest, CaseIsIgnoredOnlyOnVolumesThatIgnoreIt)
{
    for (const bool caseSensitive : {true, false}) {
        platform::resetSharedInstances();
        // Set after the reset and before the cache is used. In the second round only the volume at
        // "vol" ignores case; "/" stays case-sensitive.
        VKLDataCenter::shared().setFileVolumes(
            {tarnix::test::volumeAt("/"), tarnix::test::volumeAt(path("vol"), caseSensitive)});
        auto& cache = VKLSecurityScopedCache::shared();
        cache.addURLs({folder("vol/Users/A/Projects/App")});
        // Differs from the first grant's parent by case alone: with case ignored it contains "App"
        // and replaces that grant, otherwise both stay.
        cache.addURLs({folder("vol/Users/a/projects")});
        EXPECT_EQ(granted(cache).contains(path("vol/Users/A/Projects/App")), caseSensitive);
    }
}

TEST_F(VKLSecurityScopedCacheTest, GrantsSurviveANewRunUntilTheirFolderIsReplaced)
{
    const QUrl kept = folder("kept");
    const QUrl replaced = folder("replaced");
    VKLSecurityScopedCache::shared().addURLs({kept, replaced});
    QVariantMap map = platform::SettingsStore::shared().object("cached_bookmarks")->toMap();
    // A value that is not bookmark data; loading has to skip it without losing the entries beside
    // it.
    map.insert("/not/data", QStringLiteral("text"));
    platform::SettingsStore::shared().setObject("cached_bookmarks", map);

    // Another inode at the same path: made before the old one goes, so the number differs.
    makeDir(path("newer"));
    ASSERT_TRUE(QDir(path("replaced")).removeRecursively());
    ASSERT_TRUE(QDir().rename(path("newer"), path("replaced")));

    // A second instance stands for the next run: it knows only what the settings hold. Loading
    // keeps the replaced folder's grant and resolves no URL; the mismatch shows only once access
    // is asked for.
    VKLSecurityScopedCache nextRun;
    EXPECT_EQ(granted(nextRun), (QSet<QString>{path("kept"), path("replaced")}));
    EXPECT_TRUE(nextRun.cachedurls().isEmpty());
    // The path does not exist, so its own permissions cannot give the yes; it comes from the grant
    // on "kept".
    EXPECT_TRUE(nextRun.canAccess(path("kept/not-there"), false));
    EXPECT_EQ(nextRun.access(path("kept")), kept);
    EXPECT_FALSE(nextRun.canAccess(path("replaced/not-there"), false));
    EXPECT_EQ(nextRun.access(path("replaced")), std::nullopt);
    // The failed grant is gone from memory and settings alike, and so is the entry that was not
    // data.
    EXPECT_EQ(granted(nextRun), QSet<QString>{path("kept")});
    EXPECT_EQ(stored(), QSet<QString>{path("kept")});
}

TEST_F(VKLSecurityScopedCacheTest, PermissionsComeBeforeGrants)
{
    auto& cache = VKLSecurityScopedCache::shared();
    writeFile(path("plain/file"));
    // Nothing was granted, so a yes can only come from the file system's permissions, and asking
    // adds no grant.
    EXPECT_TRUE(cache.canAccess(path("plain"), false));
    EXPECT_TRUE(cache.canAccess(path("plain/file"), true));
    EXPECT_FALSE(cache.canAccess(path("plain/missing"), false));
    EXPECT_TRUE(cache.cachedbookmarks().isEmpty());
}

TEST_F(VKLSecurityScopedCacheTest, AnnouncesEveryNonEmptyGrant)
{
    auto& cache = VKLSecurityScopedCache::shared();
    cache.addURLs({});
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_FALSE(platform::SettingsStore::shared().object("cached_bookmarks"));

    // Neither URL can become a grant, yet the call is announced once with both in their order, and
    // the setting is written, though empty.
    const QList<QUrl> missing{QUrl::fromLocalFile(path("missing")), QUrl("https://example.org/")};
    cache.addURLs(missing);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.front().value("urls").toList(), (QVariantList{missing[0], missing[1]}));
    EXPECT_TRUE(platform::SettingsStore::shared().object("cached_bookmarks"));
    EXPECT_TRUE(cache.cachedbookmarks().isEmpty());
}

TEST_F(VKLSecurityScopedCacheTest, AccessIsAskedThroughThePluggedInRequester)
{
    auto& cache = VKLSecurityScopedCache::shared();
    // Starts empty, so a reply of false can be told from no reply at all.
    std::optional<bool> answer;
    cache.requestAccess(path("wanted"), [&](bool usable) { answer = usable; });
    EXPECT_EQ(answer, false);

    QString asked;
    cache.setAccessRequester([&](const QString& suggested, auto reply) {
        asked = suggested;
        // Replies before returning, so the checks below need no wait; the folder replied with
        // becomes a grant.
        reply({folder("wanted")});
    });
    cache.requestAccess(path("wanted"), [&](bool usable) { answer = usable; });
    EXPECT_EQ(asked, path("wanted"));
    EXPECT_EQ(answer, true);
    EXPECT_EQ(granted(cache), QSet<QString>{path("wanted")});
}

} // namespace
