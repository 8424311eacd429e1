/*
 * Tests the preview panel against a small in-memory source that supplies paths, records the keys
 * passed on to it and owns the notifier through which it reports changes. A case fills the source,
 * calls showFor() and reloadItems(), then sends key or mouse events to the panel and compares the
 * shown path, the title and the recorded keys. With one item the arrow keys go to the source; with
 * several the panel keeps them for stepping. The content factory is static state of the panel
 * class, so the fixture resets it after a case.
 */
#include "UI/Preview/VKLQuickLookPanelWindow.h"

#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Support/TarnixTest.h"
#include "UI/SpaceView/VKLFilePreviewView.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

using namespace tarnix::test;

// The lists are public so that a case can change them directly. A change to the paths reaches the
// panel when the case emits itemsChanged.
class ListSource : public VKLQuickLookSource {
public:
    int previewItemCount() const override { return int(paths.size()); }
    // A position outside the list gives no path: with one path, 0 gives that path and 1 or -1
    // gives nothing.
    std::optional<QString> previewItemPath(int index) const override
    {
        return index >= 0 && index < paths.size() ? std::optional(paths[index]) : std::nullopt;
    }
    void previewKeyEvent(const platform::KeyEvent& event, bool keyDown) override
    {
        // Writes one entry per event, by the key's unshifted text if it has one and by its code if
        // not. J pressed reads "down j", while the down arrow has no text and reads "down 125".
        keys << (keyDown ? "down " : "up ") + (event.unshiftedKey.isEmpty()
                                                   ? QString::number(event.keyCode)
                                                   : event.unshiftedKey);
    }

    VKLQuickLookNotifier* notifier() override { return &changes; }

    QStringList paths;
    QStringList keys;
    // Lives and dies with the source, so in these cases the source is declared before the panel
    // and outlives it.
    VKLQuickLookNotifier changes;
};

class VKLQuickLookPanelWindowTest : public TarnixTest {
protected:
    void TearDown() override
    {
        // An installed factory may hold a case's locals by reference, so it must not stay for the
        // next case.
        VKLQuickLookPanelWindow::setContentFactory(nullptr);
        TarnixTest::TearDown();
    }
};

TEST_F(VKLQuickLookPanelWindowTest, ShowsTheSourcesFirstItemAndHandsItTheKeys)
{
    ListSource source;
    source.paths = {path("notes.txt")};
    VKLQuickLookPanelWindow panel;
    panel.showFor(source);
    panel.reloadItems();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.shownPath(), path("notes.txt"));
    const auto* name = panel.contentWidget()->findChild<QLabel*>(QStringLiteral("name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("notes.txt"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("notes.txt"));

    // One item: the keys move the view's selection.
    QTest::keyPress(&panel, Qt::Key_Down);
    QTest::keyRelease(&panel, Qt::Key_J);
    // Press and release are sent separately, one for each key, so exactly one entry of each kind
    // is expected.
    EXPECT_EQ(source.keys,
              (QStringList{"down " + QString::number(platform::KeyCode::DownArrow), "up j"}));

    // The selection moved on: the source says so and the panel follows; hidden, it waits.
    source.paths = {path("b.png")};
    Q_EMIT source.changes.itemsChanged();
    EXPECT_EQ(panel.shownPath(), path("b.png"));
    panel.hide();
    source.paths = {path("c.png")};
    Q_EMIT source.changes.itemsChanged();
    // While hidden the panel keeps the old path even though the source has moved on and said so.
    EXPECT_EQ(panel.shownPath(), path("b.png"));
    panel.show();
    // Ends the link in both directions: the shown path is cleared at once and later signals from
    // the source change nothing.
    panel.releaseSource(source);
    EXPECT_TRUE(panel.shownPath().isEmpty());
    // A released source is no longer heard.
    Q_EMIT source.changes.itemsChanged();
    EXPECT_TRUE(panel.shownPath().isEmpty());
    panel.close();
    EXPECT_FALSE(panel.isVisible());
}

// Several items: the count over the preview and the arrow keys step through them, round from
// the last to the first; other keys still go to the view.
TEST_F(VKLQuickLookPanelWindowTest, StepsThroughSeveralItemsByArrowsAndTheCountsButtons)
{
    ListSource source;
    source.paths = {path("a.txt"), path("b.txt"), path("c.txt")};
    VKLQuickLookPanelWindow panel;
    panel.showFor(source);
    panel.reloadItems();
    const auto* count = panel.findChild<QLabel*>(QStringLiteral("count"));
    auto* next = panel.findChild<QToolButton*>(QStringLiteral("next"));
    auto* previous = panel.findChild<QToolButton*>(QStringLiteral("previous"));
    // The widgets are found by object name; a missing one stops the case here and not at a null
    // pointer below.
    ASSERT_TRUE(count && next && previous);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("a.txt (1 of 3)"));

    // One action and the name of the file that must be on show after it.
    struct Step {
        std::function<void()> press;
        const char* shown;
    };
    // The steps build on one another, starting from a.txt: on to b and c, round to a, back round
    // to c, then b by one button and c by the other. Changing their order changes the expected
    // names.
    const Step steps[] = {
        {[&] { QTest::keyClick(&panel, Qt::Key_Right); }, "b.txt"},
        {[&] { QTest::keyClick(&panel, Qt::Key_Down); }, "c.txt"},
        {[&] { QTest::keyClick(&panel, Qt::Key_Right); }, "a.txt"},
        {[&] { QTest::keyClick(&panel, Qt::Key_Left); }, "c.txt"},
        {[&] { QTest::mouseClick(previous, Qt::LeftButton); }, "b.txt"},
        {[&] { QTest::mouseClick(next, Qt::LeftButton); }, "c.txt"},
    };
    for (const Step& step : steps) {
        step.press();
        EXPECT_EQ(panel.shownPath(), path(step.shown));
    }
    EXPECT_EQ(count->text(), QStringLiteral("3 of 3"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("c.txt (3 of 3)"));
    QTest::keyClick(&panel, Qt::Key_J);
    // The arrows sent above left no trace here, because with several items the panel uses them
    // itself. The click on J arrives as a press and a release.
    EXPECT_EQ(source.keys, (QStringList{"down j", "up j"}));

    // A new selection starts at its first item.
    source.paths = {path("d.txt"), path("e.txt")};
    // The panel stood on the third item. A list of two starts again at position 1, not at the old
    // position or the nearest one left.
    Q_EMIT source.changes.itemsChanged();
    EXPECT_EQ(panel.shownPath(), path("d.txt"));
    EXPECT_EQ(count->text(), QStringLiteral("1 of 2"));
}

// Escape closes the panel and goes no further: the view keeps its selection.
TEST_F(VKLQuickLookPanelWindowTest, EscapeClosesThePanelAlone)
{
    ListSource source;
    source.paths = {path("a.txt")};
    VKLQuickLookPanelWindow panel;
    panel.showFor(source);
    panel.reloadItems();
    QTest::keyPress(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    // The source must not see the Escape press at all, or the view behind could act on it too.
    EXPECT_TRUE(source.keys.isEmpty());
}

TEST_F(VKLQuickLookPanelWindowTest, AnInstalledContentFactoryMakesThePreview)
{
    QStringList asked;
    // The factory gets the path and a parent and returns a new widget, which Qt's parent ownership
    // then deletes.
    VKLQuickLookPanelWindow::setContentFactory([&](const QString& file, QWidget* parent) {
        asked << file;
        return new QLabel(QStringLiteral("preview"), parent);
    });
    ListSource source;
    source.paths = {path("a.txt")};
    VKLQuickLookPanelWindow panel;
    panel.showFor(source);
    panel.reloadItems();
    // Both showFor() and reloadItems() have run, yet the factory has been asked once: the
    // comparison would fail on a second entry.
    EXPECT_EQ(asked, QStringList{path("a.txt")});
    EXPECT_EQ(qobject_cast<QLabel*>(panel.contentWidget())->text(), QStringLiteral("preview"));
}

// A click into the text of the preview leaves the keyboard with the panel: the arrows and Space
// still go to the source's view. The same when the panel comes to the front after the text.
TEST_F(VKLQuickLookPanelWindowTest, AClickIntoTheTextLeavesTheKeysWithThePanel)
{
    // A hundred lines give the preview plenty of text under the point that is clicked later.
    QString lines;
    for (int i = 0; i < 100; ++i)
        lines += QStringLiteral("line %1\n").arg(i);
    writeFile(path("notes.txt"), lines.toUtf8());
    VKLQuickLookPanelWindow::setContentFactory([](const QString& file, QWidget* parent) {
        auto* preview = new VKLFilePreviewView(parent);
        preview->setPath(file);
        return preview;
    });
    ListSource source;
    source.paths = {path("notes.txt")};
    VKLQuickLookPanelWindow panel;
    panel.showFor(source);
    panel.reloadItems();
    // Keyboard focus exists in the active window alone, so the focus checks below need the panel
    // to be active first.
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    auto* preview = qobject_cast<VKLFilePreviewView*>(panel.contentWidget());
    ASSERT_TRUE(preview);
    // The kind of preview is settled after setPath() has returned, so the text widget is looked up
    // once the kind is text.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return preview->previewKind() == VKLFilePreview::Kind::text; }, 5000));
    auto* text = preview->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(text && text->isVisible());
    // A click here would normally give the text widget the focus; the panel is expected to hold it
    // still.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused, &panel);
    // The keys go to whatever has the focus, as real typing would. If nothing has it, the panel
    // takes them, so that no null widget is passed on.
    QTest::keyClick(focused ? focused : &panel, Qt::Key_Down);
    QTest::keyClick(focused ? focused : &panel, Qt::Key_Space);
    // Both went to the view (Space as its own, Down by its key code).
    EXPECT_TRUE(source.keys.contains("down 125")) << source.keys.join(',').toStdString();
    // The pattern drops the "up" entries, so two clicks must leave exactly two presses.
    EXPECT_EQ(source.keys.filter(QRegularExpression("^down ")).size(), 2)
        << source.keys.join(',').toStdString();
}

} // namespace
