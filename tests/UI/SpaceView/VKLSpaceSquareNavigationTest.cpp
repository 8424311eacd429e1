/*
 * Drives one pane through its navigation: entering folders, back, forward and up, drops, reveals
 * and the mouse's side buttons, then checks the root path, the history and the selection. Nearly
 * every move is followed by waitLoaded, because children, rows and selection can only be asked for
 * once the new folder has loaded. The thumbnail case works on a loader shared beyond the pane, so
 * it sets the bound and fills the cache itself before a folder change has to trim it.
 */
#include "Support/EventDrain.h"
#include "UI/SpaceView/SpaceSquareFixture.h"

namespace {

using namespace tarnix::test;

class VKLSpaceSquareNavigationTest : public SpaceSquareFixture {};

TEST_F(VKLSpaceSquareNavigationTest, NavigatesWithHistoryThroughTheRealContentViews)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    pane->enter(pane->root()->childNamed("a"), false);
    waitLoaded(*pane);
    pane->enter(pane->root()->childNamed("b"), false);
    waitLoaded(*pane);
    // Two steps back with no wait between them: the second starts from top/a before its load has
    // been awaited, and the pane must still end in top.
    pane->goBack();
    pane->goBack();
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top"));
    EXPECT_FALSE(pane->backButton()->isEnabled());
    EXPECT_TRUE(pane->forwardButton()->isEnabled());
    // Opening another folder from the first place drops the forward part.
    pane->enter(pane->root()->childNamed("d"), false);
    waitLoaded(*pane);
    EXPECT_EQ(historyPaths(*pane), QStringList({path("top"), path("top/d")}));
    EXPECT_TRUE(pane->backButton()->isEnabled());
    EXPECT_FALSE(pane->forwardButton()->isEnabled());

    // Up selects the folder just left; Command+Left goes back through the key handling.
    pane->goEnclosingFolder();
    waitLoaded(*pane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->selectedItems().size() == 1; }));
    EXPECT_EQ(pane->contentView()->selectedItems().front()->path(), path("top/d"));
    // Going up was itself a new place, so the history is top, top/d, top, and one step back lands
    // on top/d.
    EXPECT_TRUE(pane->handleKeyDown(key(Key::LeftArrow, Flag::Command)));
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top/d"));
    // A lower bound, not an exact count: seven moves were made since the pane opened.
    EXPECT_GE(window.toolbarSyncs, 5);
}

TEST_F(VKLSpaceSquareNavigationTest, AFolderChangeTrimsTheThumbnailCacheToItsBound)
{
    VKLFileThumbLoader& loader = VKLFileThumbLoader::shared();
    loader.updateThumbMaxCount(quint64(2) << 30); // a small machine: 50 thumbnails
    auto pane = makePane(path("top"));
    pane->show();
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    pane->enter(pane->root()->childNamed("a"), false);
    waitLoaded(*pane);
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    const int bound = loader.thumbMaxCount();
    // With a bound of 50 this makes thumb-0 to thumb-69, touched in that order. The trim must then
    // leave thumb-20 to thumb-69, with thumb-69 in front.
    for (int i = 0; i < bound + 20; ++i) {
        const QString key = QStringLiteral("thumb-%1").arg(i);
        loader.thumbMap().insert(key, QImage(4, 4, QImage::Format_ARGB32));
        loader.touchThumbKey(key);
    }
    // At least, not exactly: the shared loader may hold other keys too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.thumbKeys().size() >= bound + 20; }));

    QTest::mouseClick(pane->backButton(), Qt::LeftButton);
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.thumbKeys().size() == bound; }));
    EXPECT_EQ(loader.thumbMap().size(), bound);
    // The most recently used stay.
    EXPECT_EQ(loader.thumbKeys().front(), QStringLiteral("thumb-%1").arg(bound + 19));
    EXPECT_FALSE(loader.thumbMap().contains(QStringLiteral("thumb-0")));
}

TEST_F(VKLSpaceSquareNavigationTest, DropsAndRevealWithoutPaths)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    // A drop with no local file in it is refused, and revealing an empty list leaves the root
    // alone.
    EXPECT_FALSE(pane->handleDrop({QUrl("https://example.org/x")}));
    pane->reveal({});
    EXPECT_EQ(pane->root()->path(), path("top"));
    // The web address is passed over and the first local path decides: note.txt is a file, so its
    // folder top/a opens, not the later top/d.
    EXPECT_TRUE(pane->handleDrop({QUrl("https://example.org/x"),
                                  QUrl::fromLocalFile(path("top/a/note.txt")),
                                  QUrl::fromLocalFile(path("top/d"))}));
    EXPECT_EQ(pane->root()->path(), path("top/a"));
    pane->reveal({path("top/d/x.txt")});
    waitLoaded(*pane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->contentView()->selectedItems().size() == 1; }));
    EXPECT_EQ(pane->contentView()->selectedItems().front()->path(), path("top/d/x.txt"));
}

// The mouse's back and forward buttons over the rows, not only over the pane's margins.
TEST_F(VKLSpaceSquareNavigationTest, MouseBackAndForwardButtonsOverTheViews)
{
    auto pane = makePane(path("top"));
    pane->show();
    for (const Type type : {Type::list, Type::icons, Type::columns}) {
        SCOPED_TRACE(int(type));
        pane->switchViewType(type);
        // Going to top and then to top/a in each round gives the back button top to return to,
        // whatever the last view type left in the history.
        pane->go(path("top"));
        waitLoaded(*pane);
        pane->go(path("top/a"));
        waitLoaded(*pane);
        QAbstractItemView* items = pane->contentView()->findChild<QAbstractItemView*>();
        ASSERT_TRUE(items);
        QWidget* rows = items->viewport();
        QTest::mouseClick(rows, Qt::BackButton, {}, QPoint(20, 10));
        waitLoaded(*pane);
        EXPECT_EQ(pane->root()->path(), path("top"));
        // Looked up afresh, so the case does not depend on the same item view living through the
        // navigation.
        items = pane->contentView()->findChild<QAbstractItemView*>();
        QTest::mouseClick(items->viewport(), Qt::ForwardButton, {}, QPoint(20, 10));
        waitLoaded(*pane);
        EXPECT_EQ(pane->root()->path(), path("top/a"));
    }
}

} // namespace
