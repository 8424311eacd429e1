#include "Platform/Desktop/SymbolicIcon.h"

#include "Support/TarnixTest.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>

namespace {

// A theme with one dark glyph under a symbolic name and the same glyph under a plain one.
class SymbolicIconTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_searchPaths = QIcon::themeSearchPaths();
        m_theme = QIcon::themeName();
        m_palette = QGuiApplication::palette();
        const QString folder = path("icons/looks/16x16/actions");
        makeDir(folder);
        writeFile(path("icons/looks/index.theme"),
                  "[Icon Theme]\nName=looks\nDirectories=16x16/actions\n\n"
                  "[16x16/actions]\nSize=16\nType=Fixed\n");
        QImage glyph(16, 16, QImage::Format_ARGB32);
        glyph.fill(QColor(0x2e, 0x34, 0x36));
        ASSERT_TRUE(glyph.save(folder + "/go-next-symbolic.png"));
        ASSERT_TRUE(glyph.save(folder + "/go-next.png"));
        QIcon::setThemeSearchPaths({path("icons")});
        QIcon::setThemeName("looks");
    }

    void TearDown() override
    {
        QGuiApplication::setPalette(m_palette);
        QIcon::setThemeName(m_theme);
        QIcon::setThemeSearchPaths(m_searchPaths);
        TarnixTest::TearDown();
    }

    static int centreLightness(const QIcon& icon, QIcon::Mode mode = QIcon::Normal)
    {
        return icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8).lightness();
    }

    QStringList m_searchPaths;
    QString m_theme;
    QPalette m_palette;
};

TEST_F(SymbolicIconTest, SymbolicGlyphsTakeTheTextColourOfTheLookInForce)
{
    const QIcon icon = platform::followingPalette(QIcon::fromTheme("go-next-symbolic"));
    QPalette dark;
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2d));
    QGuiApplication::setPalette(dark);
    EXPECT_GT(centreLightness(icon), 200);
    // The same icon follows a change of look.
    QPalette light = dark;
    light.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    QGuiApplication::setPalette(light);
    EXPECT_LT(centreLightness(icon), 60);
}

TEST_F(SymbolicIconTest, OtherIconsKeepTheirColours)
{
    QPalette dark;
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    QGuiApplication::setPalette(dark);
    const QIcon plain = platform::followingPalette(QIcon::fromTheme("go-next"));
    EXPECT_LT(centreLightness(plain), 80);
    EXPECT_TRUE(platform::followingPalette(QIcon()).isNull());
}

} // namespace
