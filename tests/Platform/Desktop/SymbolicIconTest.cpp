/*
 * Checks that an icon passed through followingPalette is drawn in the palette's text colour when
 * its name is symbolic and keeps its own colours otherwise. The fixture puts one dark glyph in a
 * theme under both names, so only the name can cause a difference. The tests set the application
 * palette and judge the centre pixel's lightness.
 */
#include "Platform/Desktop/SymbolicIcon.h"

#include "Support/TarnixTest.h"
#include "Support/TestIconTheme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <memory>

namespace {

// A theme with one dark glyph under a symbolic name and the same glyph under a plain one.
class SymbolicIconTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_theme = std::make_unique<tarnix::test::TestIconTheme>(
            path("icons"), "actions", QStringList{"go-next-symbolic", "go-next"},
            tarnix::test::TestIconTheme::darkGlyph());
        ASSERT_TRUE(m_theme->isReady());
    }

    void TearDown() override
    {
        // The theme is released before the base class tears down, the reverse of the order in
        // SetUp.
        m_theme.reset();
        TarnixTest::TearDown();
    }

    static int centreLightness(const QIcon& icon, QIcon::Mode mode = QIcon::Normal)
    {
        return icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8).lightness();
    }

    std::unique_ptr<tarnix::test::TestIconTheme> m_theme;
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
    // Only the text colour changes: its lightness falls from 230 (0xe6) to 32 (0x20), on either
    // side of the limits 200 and 60.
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
    // Recoloured, the glyph would come out near 230.
    EXPECT_LT(centreLightness(plain), 80);
    EXPECT_TRUE(platform::followingPalette(QIcon()).isNull());
}

} // namespace
