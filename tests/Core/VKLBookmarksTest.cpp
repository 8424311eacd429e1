/*
 * Covers the sidebar bookmarks kept in the settings, the appearance setting and the lookup of the
 * default folder viewer. Bookmarks are stored as encoded URLs or tag: strings; the fixture counts
 * change announcements, so tests can tell a change that is announced from one that is silent. The
 * viewer test also changes environment variables, which a guard restores when the test ends.
 */
#include "Core/VKLAppearance.h"
#include "Core/VKLConf.h"
#include "Core/VKLDefaultFolderViewer.h"
#include "Core/VKLSidebarListChanges.h"
#include "Platform/Runtime/SettingsStore.h"
#include "Support/TarnixTest.h"

#include <QStandardPaths>
#include <QUrl>

namespace {

class VKLBookmarksTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        QObject::connect(&VKLSidebarListChanges::shared(),
                         &VKLSidebarListChanges::favoriteUrlsChanged, &m_context,
                         [this] { ++m_posts; });
    }

    // Gives the percent-encoded form in which folder bookmarks are stored; a trailing slash in the
    // path is kept.
    static QString urlOf(const QString& path)
    {
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }
    static QStringList bookmarks() { return VKLConf::cachedFavoriteUrls().value(); }

    int m_posts = 0;
    QObject m_context;
};

TEST_F(VKLBookmarksTest, ToggleAddsNewestFirstThenRemovesAndAnnouncesEachChange)
{
    const QString docs = urlOf(home() + "/Docs");
    EXPECT_TRUE(VKLConf::toggleFavoriteURL(docs));
    EXPECT_TRUE(VKLConf::toggleFavoriteURL("tag:Red"));
    // The folder URL went in without a slash and is stored with one. The tag was added later, so
    // it stands first.
    EXPECT_EQ(bookmarks(), (QStringList{"tag:Red", docs + "/"}));
    EXPECT_TRUE(VKLConf::isFavoriteURL(docs));
    EXPECT_TRUE(VKLConf::isFavoriteURL(docs + "/"));
    // Only folder URLs are matched with or without the slash; a tag has to match exactly.
    EXPECT_FALSE(VKLConf::isFavoriteURL("tag:Red/"));
    EXPECT_EQ(m_posts, 2);

    // The slash makes no difference to removal either, and false reports that the bookmark is now
    // gone.
    EXPECT_FALSE(VKLConf::toggleFavoriteURL(docs + "/"));
    EXPECT_EQ(bookmarks(), QStringList{"tag:Red"});
    EXPECT_FALSE(VKLConf::isFavoriteURL(docs));
    EXPECT_EQ(m_posts, 3);
}

TEST_F(VKLBookmarksTest, MoveReplacesTheBookmarkInPlaceOrDoesNothing)
{
    VKLConf::cachedFavoriteUrls().set({urlOf("/srv/a/"), urlOf("/srv/old name/"), "tag:Blue"});
    // The move takes plain paths without a slash, while the list holds encoded URLs: "/srv/old
    // name" has to match the entry ending in "old%20name/". The new URL keeps index 1.
    VKLConf::moveFavoriteURL("/srv/old name", "/srv/new name");
    EXPECT_EQ(bookmarks(), (QStringList{urlOf("/srv/a/"), urlOf("/srv/new name/"), "tag:Blue"}));
    // One announcement covers both calls above, so storing the list directly announces nothing.
    EXPECT_EQ(m_posts, 1);

    VKLConf::moveFavoriteURL("/srv/unknown", "/srv/elsewhere");
    EXPECT_EQ(m_posts, 1);
    EXPECT_EQ(bookmarks().size(), 3);
}

TEST_F(VKLBookmarksTest, DisplayNamesPreferTheAliasThenTheTagThenTheFolderName)
{
    makeDir(home() + "/Work Stuff");
    const QString existing = urlOf(home() + "/Work Stuff/");
    const struct {
        QString bookmark;
        QString name;
    } cases[] = {
        {"tag:Red", "Red"},
        {existing, "Work Stuff"},
        {"file:///nowhere/Some%20Dir/", "Some Dir"},
        {"not a url/with spaces", "with spaces"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VKLConf::favoriteDisplayName(c.bookmark), c.name) << qPrintable(c.bookmark);

    VKLConf::setFavoriteAlias("tag:Red", QString("Urgent"));
    VKLConf::setFavoriteAlias(existing, QString("Projects"));
    EXPECT_EQ(VKLConf::favoriteDisplayName("tag:Red"), "Urgent");
    EXPECT_EQ(VKLConf::favoriteDisplayName(existing), "Projects");
    // Passing no alias deletes the entry rather than storing an empty one, so the tag's own name
    // shows again and only the folder's key is left.
    VKLConf::setFavoriteAlias("tag:Red", std::nullopt);
    EXPECT_EQ(VKLConf::favoriteDisplayName("tag:Red"), "Red");
    EXPECT_EQ(VKLConf::cachedFavoriteUrlAlias().value().keys(), QStringList{existing});
    // Aliases do not alter the list of bookmarks, so its signal stays quiet.
    EXPECT_EQ(m_posts, 0);
}

TEST_F(VKLBookmarksTest, AppearanceFollowsTheSettingAndClearsAValueOutOfRange)
{
    const struct {
        qlonglong stored;
        VKLAppearance::Mode mode;
        // Whether the key is still stored after the mode has been read. A stored 0 is dropped like
        // 7, since no stored value is needed for the system mode.
        bool kept;
    } cases[] = {
        {1, VKLAppearance::Mode::light, true},
        {2, VKLAppearance::Mode::dark, true},
        {0, VKLAppearance::Mode::system, false},
        {7, VKLAppearance::Mode::system, false},
    };
    for (const auto& c : cases) {
        VKLConf::appearance().set(c.stored);
        // This read does the clearing, so it has to come before the look into the store.
        EXPECT_EQ(VKLAppearance::modeFromSetting(), c.mode) << c.stored;
        EXPECT_EQ(platform::SettingsStore::shared().object("settings_appearance").has_value(),
                  c.kept)
            << c.stored;
    }
    EXPECT_EQ(VKLConf::appearance().value(), 0);

    QPalette desktop;
    desktop.setColor(QPalette::Window, Qt::magenta);
    // The system mode hands the desktop's palette through unchanged; the odd window colour would
    // reveal any replacement.
    EXPECT_EQ(VKLAppearance::palette(VKLAppearance::Mode::system, desktop), desktop);
    EXPECT_TRUE(VKLAppearance::isDark(VKLAppearance::palette(VKLAppearance::Mode::dark, desktop)));
    EXPECT_FALSE(
        VKLAppearance::isDark(VKLAppearance::palette(VKLAppearance::Mode::light, desktop)));
}

// Sets environment variables for one test and puts the former values back.
class EnvironmentGuard {
public:
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }
    void set(const char* name, const QString& value)
    {
        remember(name);
        qputenv(name, value.toUtf8());
    }
    ~EnvironmentGuard()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    void remember(const char* name)
    {
        // An unset variable is saved as no value, distinct from one set to an empty string, so the
        // destructor knows whether to set or unset it.
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                       ? std::optional<QByteArray>(qgetenv(name))
                                       : std::nullopt);
    }
    // Only the name's pointer is kept, so it has to outlive the guard; string literals do.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

TEST_F(VKLBookmarksTest, TheDefaultFolderViewerComesFromTheMimeAppsList)
{
    EnvironmentGuard environment;
    // Only the test's own folders: no desktop-specific lists, no system-wide entries.
    environment.unset("XDG_CURRENT_DESKTOP");
    // Pointing at folders this test never creates is stricter than unsetting: with the variable
    // unset, the XDG rules fall back to system folders such as /etc/xdg.
    environment.set("XDG_CONFIG_DIRS", path("no-config-dirs"));
    environment.set("XDG_DATA_DIRS", path("no-data-dirs"));
    // Asked before the list is written, so the later true can only come from the files added
    // below.
    EXPECT_FALSE(VKLDefaultFolderViewer::isDefaultFolderViewer());

    writeFile(home() + "/.config/mimeapps.list",
              "[Default Applications]\ninode/directory=com.tessalwick.tarnix.desktop\n");
    writeFile(home() + "/.local/share/applications/com.tessalwick.tarnix.desktop",
              "[Desktop Entry]\nType=Application\nName=Tarnix\nExec=/bin/true %U\n");
    EXPECT_EQ(VKLDefaultFolderViewer::defaultFolderViewer(),
              QString("com.tessalwick.tarnix.desktop"));
    EXPECT_TRUE(VKLDefaultFolderViewer::isDefaultFolderViewer());
}

} // namespace
