/*
 * Checks how an icon name or an absolute path resolves to a file, using icon trees written below
 * the fixture's user and vendor share folders.
 */
#include "Platform/Desktop/ApplicationIcon.h"

#include "Platform/XdgFoldersTest.h"

using tarnix::test::XdgFoldersTest;

class ApplicationIconTest : public XdgFoldersTest {};

TEST_F(ApplicationIconTest, FindsTheIconFileOfAThemeNameOrAPath)
{
    const QString user = userShare() + "/icons/hicolor/";
    const QString vendor = vendorShare() + "/icons/hicolor/";
    writeFile(vendor + "48x48/apps/viewer.png", "png");
    writeFile(vendor + "256x256/apps/viewer.png", "png");
    writeFile(vendor + "16x16/apps/editor.png", "png");
    writeFile(vendor + "scalable/apps/editor.svg", "<svg/>");
    writeFile(user + "32x32/apps/editor.png", "png");
    writeFile(path("custom/icon.png"), "png");

    // Of the 48x48 and 256x256 files in the same theme folder, the larger is chosen.
    EXPECT_EQ(platform::iconFilePath("viewer"), vendor + "256x256/apps/viewer.png");
    // The user's own theme folder comes first.
    EXPECT_EQ(platform::iconFilePath("editor"), user + "32x32/apps/editor.png");
    EXPECT_EQ(platform::iconFilePath("viewer.png"), vendor + "256x256/apps/viewer.png");
    EXPECT_EQ(platform::iconFilePath(path("custom/icon.png")), path("custom/icon.png"));
    EXPECT_FALSE(platform::iconFilePath(path("custom/missing.png")).has_value());
    // A value with a slash that is not absolute gives nothing; it is not cut down to "viewer",
    // which the theme does have.
    EXPECT_FALSE(platform::iconFilePath("relative/viewer").has_value());
    EXPECT_FALSE(platform::iconFilePath("no-such-icon-anywhere").has_value());
    EXPECT_FALSE(platform::iconFilePath("").has_value());
}
