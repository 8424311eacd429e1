#include "SpaceView/VKLSpaceNavigator.h"

#include "Core/VKLConf.h"
#include "Platform/FileTestHelpers.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QUrl>

namespace {

class VKLSpaceNavigatorTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        makeDir(path("top/a/b"));
        writeFile(path("top/a/note.txt"));
        VKLConf::defaultDirectory().set(path("top"));
    }

    // The pane's way of showing a folder: install it, then ready it and record it.
    void show(const VKLFileEntryPtr& entry)
    {
        nav.setRoot(entry);
        nav.prepareRoot(nullptr);
    }
    void show(const QString& relative) { show(nav.entryAt(path(relative))); }
    QString shown() const { return nav.root() ? nav.root()->path() : QString(); }

    VKLSpaceNavigator nav;
};

TEST_F(VKLSpaceNavigatorTest, BackAndForwardReturnTheVeryEntriesShownAndCarryTheSort)
{
    nav.prepareRoot(nullptr); // no root yet: the default folder
    EXPECT_EQ(shown(), path("top"));
    nav.root()->sortColumn = VKLSpaceViewColumnId::size;
    nav.root()->sortAscend = false;
    const VKLFileEntryPtr top = nav.root();
    show("top/a");
    show("top/a/b");
    EXPECT_EQ(nav.root()->sortColumn, VKLSpaceViewColumnId::size);
    EXPECT_FALSE(nav.root()->sortAscend);

    EXPECT_EQ(nav.back()->path(), path("top/a"));
    ASSERT_EQ(nav.back(), top);
    EXPECT_EQ(nav.back(), nullptr); // the oldest place: no step
    show(top);                      // showing where the history stands adds nothing
    EXPECT_EQ(nav.history().paths(), (QStringList{path("top"), path("top/a"), path("top/a/b")}));
    EXPECT_EQ(nav.forward()->path(), path("top/a"));
    EXPECT_EQ(nav.forward()->path(), path("top/a/b"));
    EXPECT_EQ(nav.forward(), nullptr);
}

TEST_F(VKLSpaceNavigatorTest, AFolderGoneSinceItWasShownIsAskedAnewWhenShownAgain)
{
    show("top/a/b");
    ASSERT_TRUE(nav.root()->isExists);
    show("top");
    ASSERT_TRUE(QDir(path("top/a/b")).removeRecursively());
    const VKLFileEntryPtr gone = nav.back();
    show(gone);
    EXPECT_EQ(nav.root(), gone);
    EXPECT_FALSE(nav.root()->isExists);
    EXPECT_EQ(nav.history().index(), 0);
}

TEST_F(VKLSpaceNavigatorTest, GoingUpSelectsTheFolderLeftAndStopsAtTheTop)
{
    EXPECT_FALSE(nav.upStep()); // no root
    show("top/a/b");
    auto step = nav.upStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->folder->path(), path("top/a"));
    EXPECT_EQ(step->left, path("top/a/b"));
    EXPECT_TRUE(nav.canGoUp());

    // A link to a folder is left for the folder that holds its target.
    ASSERT_TRUE(tarnix::test::makeLink(path("top/a/b"), path("link")));
    show("link");
    step = nav.upStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->folder->path(), path("top/a"));
    EXPECT_EQ(step->left, path("top/a/b"));

    show(nav.entryAt("/"));
    EXPECT_FALSE(nav.upStep());
    EXPECT_FALSE(nav.canGoUp());
    show(nav.entryAt("tag:Red"));
    EXPECT_FALSE(nav.canGoUp());
}

TEST_F(VKLSpaceNavigatorTest, ATypedPathLeadsToItsFolder)
{
    makeDir(home() + "/docs");
    show("top/a");
    struct Case {
        QString typed;
        QString folder; // empty: no step at all
    };
    const Case cases[] = {
        {"  " + path("top/a/b") + " ", path("top/a/b")},
        {"", path("top")},                          // the default folder
        {path("top/a/note.txt"), path("top/a")},    // a file: its folder
        {path("top/missing"), path("top/missing")}, // shown, to say it is missing
        {"~/docs", home() + "/docs"},
        {"~/docs/", home() + "/docs"}, // a folder as a completion writes it
        {path("top/a/b") + "//", path("top/a/b")},
        {"/", "/"},
        {path("top/a"), {}},       // the root itself
        {path("top/a") + "/", {}}, // written as a folder
    };
    for (const Case& c : cases) {
        const VKLFileEntryPtr target = nav.typedTarget(c.typed);
        EXPECT_EQ(target ? target->path() : QString(), c.folder) << c.typed.toStdString();
    }
    EXPECT_TRUE(isTagEntry(nav.typedTarget("tag:Red")));
}

TEST_F(VKLSpaceNavigatorTest, DropsAndRevealsLeadToTheHoldingFolder)
{
    EXPECT_EQ(nav.dropTarget({QUrl("https://example.org/x")}), nullptr);
    const QList<QUrl> urls{QUrl("https://example.org/x"),
                           QUrl::fromLocalFile(path("top/a/note.txt")),
                           QUrl::fromLocalFile(path("top/a/b"))};
    EXPECT_EQ(nav.dropTarget(urls)->path(), path("top/a"));
    EXPECT_EQ(nav.dropTarget({QUrl::fromLocalFile(path("top/a/b"))})->path(), path("top/a/b"));

    EXPECT_EQ(nav.revealTarget({}), nullptr);
    EXPECT_EQ(nav.revealTarget({path("top/a/b"), path("x")})->path(), path("top/a"));

    show("top/a");
    EXPECT_EQ(nav.originalTarget(path("top/a/note.txt")), nullptr); // already shown
    EXPECT_EQ(nav.originalTarget(path("top/a/b/deep"))->path(), path("top/a/b"));
}

TEST_F(VKLSpaceNavigatorTest, ASelectionWaitsForItsOwnRootsRows)
{
    show("top/a");
    const VKLFileEntryPtr a = nav.root();
    a->loadChildren(true);
    nav.selectWhenLoaded({path("top/a/note.txt")});
    EXPECT_FALSE(nav.takePendingSelection(a, false));      // rows not listed yet
    EXPECT_FALSE(nav.takePendingSelection(nullptr, true)); // the view shows another root
    const auto selection = nav.takePendingSelection(a, true);
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->size(), 1u);
    EXPECT_EQ(selection->front()->path(), path("top/a/note.txt"));
    EXPECT_FALSE(nav.takePendingSelection(a, true)); // taken once

    nav.selectWhenLoaded({path("top/a/note.txt")});
    show("top"); // meant for a root no longer shown
    EXPECT_FALSE(nav.takePendingSelection(nav.root(), true));
}

TEST_F(VKLSpaceNavigatorTest, TheHiddenSwitchAndTheChooserFollowTheRoot)
{
    writeFile(path("top/.secret"));
    EXPECT_FALSE(nav.setHiddenVisible(true)); // no root to apply it to
    show("top");
    EXPECT_TRUE(nav.root()->hiddenVisible());
    EXPECT_TRUE(nav.setHiddenVisible(false));
    EXPECT_FALSE(nav.root()->hiddenVisible());

    EXPECT_EQ(nav.chooserStart(), path("top"));
}

} // namespace
