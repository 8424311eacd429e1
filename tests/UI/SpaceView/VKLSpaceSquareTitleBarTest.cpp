#include "UI/SpaceView/SpaceSquareFixture.h"

namespace {

using namespace tarnix::test;

class VKLSpaceSquareTitleBarTest : public SpaceSquareFixture {};

TEST_F(VKLSpaceSquareTitleBarTest, TitleBarButtonsShowAnImageWhateverTheIconTheme)
{
    // Tests run without a desktop, so without an icon theme: the fallbacks must show.
    auto pane = makePane(std::nullopt);
    const auto drawnPixels = [](const QIcon& icon) {
        const QImage image = icon.pixmap(16, 16).toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        return drawn;
    };
    for (QToolButton* button : {pane->backButton(), pane->forwardButton(), pane->actionButton()}) {
        EXPECT_GT(drawnPixels(button->icon()), 0) << button->toolTip().toStdString();
        EXPECT_TRUE(button->isVisibleTo(pane.get()));
    }
}

// The theme draws its symbolic glyphs dark; the pane's actions button draws its glyph in the
// look's text colour, so it reads on the dark title bar too.
TEST_F(VKLSpaceSquareTitleBarTest, TheActionsGlyphFollowsTheLook)
{
    const tarnix::test::TestIconTheme theme(path("icons"), "actions", {"view-more-symbolic"},
                                            tarnix::test::TestIconTheme::darkGlyph());
    ASSERT_TRUE(theme.isReady());
    QApplication::setPalette(VKLAppearance::darkPalette());
    auto pane = makePane(path("top"));
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    EXPECT_GT(extremes(*pane->actionButton()).second, 180);
    // A change of look while it shows.
    QApplication::setPalette(VKLAppearance::lightPalette());
    QApplication::processEvents();
    EXPECT_LT(extremes(*pane->actionButton()).first, 80);
}

// Without a theme's arrows the pane draws its own; in the dark look an arrow that can be used
// must read as usable, and one that cannot as disabled.
TEST_F(VKLSpaceSquareTitleBarTest, TheArrowsShowWhetherTheyCanBeUsedInTheDarkLook)
{
    const tarnix::test::TestIconTheme theme(path("icons"), "actions", {"view-more-symbolic"},
                                            tarnix::test::TestIconTheme::darkGlyph());
    ASSERT_TRUE(theme.isReady());
    const auto lightest = [](QWidget& button) { return extremes(button).second; };
    QApplication::setPalette(VKLAppearance::darkPalette());
    auto pane = makePane(path("top"));
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // Into a folder by the path field: Back can be used, Forward not.
    pane->setPathSegmentsVisible(false);
    QTest::keyClicks(pane->pathView()->textField(), path("top/a"));
    QTest::keyClick(pane->pathView()->textField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->backButton()->isEnabled(); }));
    EXPECT_FALSE(pane->forwardButton()->isEnabled());
    EXPECT_GT(lightest(*pane->backButton()), 180);
    EXPECT_LT(lightest(*pane->forwardButton()) + 40, lightest(*pane->backButton()));
    QApplication::setPalette(VKLAppearance::lightPalette());
}

// A theme with the old full-colour arrows beside the symbolic ones: the pane draws the
// symbolic ones in the look's colours, so in either look an arrow that cannot be used reads
// clearly apart from one that can (the full-colour one was barely paled when disabled).
TEST_F(VKLSpaceSquareTitleBarTest, TheArrowsShowWhetherTheyCanBeUsedInEitherLook)
{
    const tarnix::test::TestIconTheme theme(
        path("icons"), "actions",
        {"go-previous", "go-previous-symbolic", "go-next", "go-next-symbolic"},
        tarnix::test::TestIconTheme::darkGlyph());
    ASSERT_TRUE(theme.isReady());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? VKLAppearance::darkPalette()
                                      : VKLAppearance::lightPalette());
        auto pane = makePane(path("top"));
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->setPathSegmentsVisible(false);
        QTest::keyClicks(pane->pathView()->textField(), path("top/a"));
        QTest::keyClick(pane->pathView()->textField(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->backButton()->isEnabled(); }));
        EXPECT_FALSE(pane->forwardButton()->isEnabled());
        // The ink: the darkest pixel on the light title bar, the lightest on the dark one.
        const auto ink = [&](QWidget& button) {
            const auto [least, most] = extremes(button);
            return dark ? most : least;
        };
        EXPECT_GT(std::abs(ink(*pane->backButton()) - ink(*pane->forwardButton())), 80);
    }
    QApplication::setPalette(VKLAppearance::lightPalette());
}

} // namespace
