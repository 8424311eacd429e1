/*
 * Checks how a path or type becomes a list of icon names, which of those names the theme can
 * answer, and the picture made from it. The fixture writes a small theme to disk and makes it Qt's
 * icon theme, so the results rest on icons the tests wrote themselves. Qt holds these theme
 * settings for the whole process, so they are saved before and put back after each test.
 */
#include "Platform/Desktop/FileIcons.h"

#include "Support/TarnixTest.h"

#include <QIcon>
#include <QImage>

using platform::FileIcons;
using tarnix::test::TarnixTest;

// A tiny icon theme in the test folder with only a generic text icon and a folder icon.
class FileIconsTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // Both are saved before anything can fail: GoogleTest runs TearDown even when an assertion
        // ends SetUp early.
        m_searchPaths = QIcon::themeSearchPaths();
        m_theme = QIcon::themeName();
        // The folder's name is what setThemeName() looks up below the search path; the Name in
        // index.theme is only for display.
        const QString theme = path("icons/tarnix-test");
        writeFile(theme + "/index.theme", "[Icon Theme]\nName=Test\nDirectories=48x48/mimetypes\n"
                                          "\n[48x48/mimetypes]\nSize=48\nType=Fixed\n");
        for (const char* name : {"text-x-generic", "folder"}) {
            QImage icon(48, 48, QImage::Format_ARGB32);
            icon.fill(Qt::darkCyan);
            // QImage::save() makes no folders, so this one must exist first.
            makeDir(theme + "/48x48/mimetypes");
            ASSERT_TRUE(icon.save(theme + "/48x48/mimetypes/" + name + ".png"));
        }
        QIcon::setThemeSearchPaths({path("icons")});
        QIcon::setThemeName("tarnix-test");
    }

    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setThemeName(m_theme);
        TarnixTest::TearDown();
    }

private:
    QStringList m_searchPaths;
    QString m_theme;
};

TEST_F(FileIconsTest, NamesGoFromTheTypeToAGenericIcon)
{
    writeFile(path("notes.txt"), "hello");
    makeDir(path("folder"));
    const QStringList text = FileIcons::iconNames(path("notes.txt"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text.first(), "text-plain");
    EXPECT_EQ(text.last(), "text-x-generic");
    const QStringList folder = FileIcons::iconNames(path("folder"));
    EXPECT_EQ(folder.first(), "inode-directory");
    EXPECT_TRUE(folder.contains("folder"));
    // A bare suffix is taken as a type too: png becomes image/png, and the slash becomes a dash in
    // the icon name.
    EXPECT_EQ(FileIcons::iconNamesForType("png").first(), "image-png");
    EXPECT_EQ(FileIcons::iconNamesForType("inode/directory"), folder);
}

TEST_F(FileIconsTest, TheFirstNameTheThemeHasIsUsed)
{
    writeFile(path("notes.txt"), "hello");
    makeDir(path("folder"));
    // text-plain heads the list, but the theme lacks it, so the search goes on to the generic
    // name.
    EXPECT_EQ(FileIcons::iconName(path("notes.txt")), "text-x-generic");
    EXPECT_EQ(FileIcons::iconName(path("folder")), "folder");

    const QImage image = FileIcons::image(FileIcons::iconNames(path("notes.txt")), {32, 32});
    EXPECT_EQ(image.size(), QSize(32, 32));
    // The theme has nothing larger than 48 pixels; the answer still has the asked size.
    EXPECT_EQ(FileIcons::image({"folder"}, {96, 96}).size(), QSize(96, 96));
    EXPECT_EQ(FileIcons::image({"no-such-icon-anywhere"}, {32, 32}).isNull(), true);
}

// Outside a desktop session the theme is bare; the Adwaita theme from the data folders then
// answers, while a theme that has file icons is left alone.
TEST_F(FileIconsTest, ABareThemeFallsBackToAdwaita)
{
    // SetUp left only the test's icons folder as search path and this one lies outside it, so
    // naming the theme would not be enough to find it.
    const QString adwaita = home() + "/.local/share/icons/Adwaita";
    writeFile(adwaita + "/index.theme", "[Icon Theme]\nName=Adwaita\nDirectories=48x48/places\n"
                                        "\n[48x48/places]\nSize=48\nType=Fixed\n");
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(Qt::darkYellow);
    makeDir(adwaita + "/48x48/places");
    ASSERT_TRUE(icon.save(adwaita + "/48x48/places/folder.png"));

    const QString fallback = QIcon::fallbackThemeName();
    FileIcons::useFallbackThemeWhenBare();
    EXPECT_EQ(QIcon::fallbackThemeName(), fallback) << "a theme with a folder icon is kept";

    QIcon::setThemeName("hicolor");
    FileIcons::useFallbackThemeWhenBare();
    EXPECT_EQ(QIcon::fallbackThemeName(), "Adwaita");
    EXPECT_TRUE(QIcon::hasThemeIcon("folder"));
    // TearDown restores only the search paths and the theme name, so the fallback is put back
    // here.
    QIcon::setFallbackThemeName(fallback);
}
