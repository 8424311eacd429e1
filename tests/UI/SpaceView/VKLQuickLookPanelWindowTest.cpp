/*
 * Tests the preview panel against a source that is a plain list of paths. The panel asks the
 * source for its items when told to reload, shows the first, and passes key events back to it. A
 * content factory installed for the class replaces the built-in preview widget, so it has to be
 * taken out again after each test.
 */
#include "UI/SpaceView/VKLQuickLookPanelWindow.h"

#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Support/TarnixTest.h"

#include <QLabel>
#include <QTest>

namespace {

using namespace tarnix::test;

// Answers from paths, which a test may change before calling reloadItems(), and logs keys as text.
// An index outside the list gives no path.
class ListSource : public VKLQuickLookSource {
public:
    int previewItemCount() const override { return int(paths.size()); }
    std::optional<QString> previewItemPath(int index) const override
    {
        return index >= 0 && index < paths.size() ? std::optional(paths[index]) : std::nullopt;
    }
    void previewKeyEvent(const platform::KeyEvent& event, bool keyDown) override
    {
        // A key with a character is logged by it, as "up j"; one without, such as an arrow, by its
        // key code.
        keys << (keyDown ? "down " : "up ") + (event.unshiftedKey.isEmpty()
                                                   ? QString::number(event.keyCode)
                                                   : event.unshiftedKey);
    }

    QStringList paths;
    QStringList keys;
};

class VKLQuickLookPanelWindowTest : public TarnixTest {
protected:
    void TearDown() override
    {
        // The factory is static and would otherwise carry over into the next test's panels.
        VKLQuickLookPanelWindow::setContentFactory(nullptr);
        TarnixTest::TearDown();
    }
};

TEST_F(VKLQuickLookPanelWindowTest, ShowsTheSourcesFirstItemAndHandsItTheKeys)
{
    ListSource source;
    source.paths = {path("notes.txt"), path("b.png")};
    VKLQuickLookPanelWindow panel;
    panel.showFor(source);
    panel.reloadItems();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.shownPath(), path("notes.txt"));
    // The built-in content is recognised by its label named "name", which a factory's widget need
    // not have.
    const auto* name = panel.contentWidget()->findChild<QLabel*>(QStringLiteral("name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("notes.txt"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("notes.txt (1 of 2)"));

    QTest::keyPress(&panel, Qt::Key_Down);
    QTest::keyRelease(&panel, Qt::Key_J);
    EXPECT_EQ(source.keys,
              (QStringList{"down " + QString::number(platform::KeyCode::DownArrow), "up j"}));

    // The selection moved on: the panel follows; a released source leaves it empty.
    source.paths = {path("b.png")};
    // Changing the list is not noticed by itself; the reload makes the panel ask again.
    panel.reloadItems();
    EXPECT_EQ(panel.shownPath(), path("b.png"));
    panel.releaseSource(source);
    EXPECT_TRUE(panel.shownPath().isEmpty());
    panel.close();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(VKLQuickLookPanelWindowTest, AnInstalledContentFactoryMakesThePreview)
{
    QStringList asked;
    VKLQuickLookPanelWindow::setContentFactory([&](const QString& file, QWidget* parent) {
        asked << file;
        return new QLabel(QStringLiteral("preview"), parent);
    });
    ListSource source;
    source.paths = {path("a.txt")};
    VKLQuickLookPanelWindow panel;
    panel.showFor(source);
    panel.reloadItems();
    // Exactly one request: showing the panel and reloading the same item make the preview once.
    EXPECT_EQ(asked, QStringList{path("a.txt")});
    EXPECT_EQ(qobject_cast<QLabel*>(panel.contentWidget())->text(), QStringLiteral("preview"));
}

} // namespace
