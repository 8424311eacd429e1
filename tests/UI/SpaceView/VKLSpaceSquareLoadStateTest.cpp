#include "UI/SpaceView/SpaceSquareFixture.h"

namespace {

using namespace tarnix::test;

class VKLSpaceSquareLoadStateTest : public SpaceSquareFixture {};

TEST_F(VKLSpaceSquareLoadStateTest, MessageOverlayTextsAndTheChoosePanel)
{
    auto& panel = tarnix::test::installFake<tarnix::test::RecordingOpenPanel>();
    struct Case {
        QString path;
        QString text;
    };
    auto pane = makePane(std::nullopt);
    pane->switchViewType(Type::list);
    pane->show();
    for (const Case& c : {Case{path("missing"), "Directory not found."},
                          Case{"", "Please choose your working directory."}}) {
        pane->go(c.path);
        QCoreApplication::processEvents();
        EXPECT_TRUE(pane->messageView()->isVisible()) << c.path.toStdString();
        EXPECT_EQ(pane->messageView()->messageLabel()->text(), c.text);
        EXPECT_EQ(pane->messageView()->chooseButton()->text(), "Choose directory");
        // In a folder that is not shown the built-in keys are not taken.
        EXPECT_FALSE(pane->handleKeyDown(key(Key::Return)));
    }
    pane->messageView()->chooseButton()->click();
    ASSERT_EQ(panel.requests.size(), 1u);
    EXPECT_EQ(panel.requests.front().prompt, "Choose");
    // The answer comes after the pane went elsewhere: it is dropped.
    pane->go(path("top"));
    panel.answer(QStringList{path("top/d")});
    EXPECT_EQ(pane->root()->path(), path("top"));

    pane->messageView()->chooseButton()->click();
    panel.answer(QStringList{path("top/d")});
    waitLoaded(*pane);
    EXPECT_EQ(pane->root()->path(), path("top/d"));
    EXPECT_FALSE(pane->messageView()->isVisible());
}

// A new window sets each of its panes to the default folder: until the folder's rows come, the
// pane says nothing (it used to say that it had no folder, in every pane at every start).
TEST_F(VKLSpaceSquareLoadStateTest, APaneOpeningItsFirstFolderSaysNothingBeforeItsRows)
{
    VKLConf::defaultDirectory().set(path("top"));
    auto pane = makePane(std::nullopt);
    pane->show();
    pane->resetToDefaults();
    EXPECT_FALSE(pane->messageView()->isVisible());
    waitLoaded(*pane);
    EXPECT_FALSE(pane->messageView()->isVisible());
    EXPECT_TRUE(pane->contentView()->isVisible());
    EXPECT_EQ(pane->root()->path(), path("top"));
}

TEST_F(VKLSpaceSquareLoadStateTest, ReadableButUnwritableFolderLists)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    makeDir(path("ro/inside"));
    ASSERT_TRUE(QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner));
    auto pane = makePane(path("ro"));
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    EXPECT_EQ(pane->contentView()->spaceStatus(), VKLSpaceStatus::normal);
    EXPECT_FALSE(pane->messageView()->isVisibleTo(pane.get()));
    QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// --- Pane faults
// -----------------------------------------------------------------------------------

// A pane whose folder cannot be shown keeps the keyboard: the next pane does not take it and
// make itself the active one. Go > Desktop goes to the desktop's own user folder.
TEST_F(VKLSpaceSquareLoadStateTest, ALoadErrorKeepsTheKeyboardInThePane)
{
    writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  "/user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    TabCountingContainer container;
    VKLSpaceSquareView* square = container.showAlone(makePane(path("top")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&container));
    waitLoaded(*square);
    square->setIsActivated(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return square->isAncestorOf(QApplication::focusWidget()); }));
    square->runCommand(VKLSpacePaneCommand::goDesktop);
    waitLoaded(*square);
    EXPECT_EQ(square->root()->path(), home() + "/Schreibtisch");
    EXPECT_TRUE(square->messageView()->isVisible());
    EXPECT_EQ(container.steps, 0);
    EXPECT_TRUE(square->isActivated());
    EXPECT_TRUE(square == QApplication::focusWidget() ||
                square->isAncestorOf(QApplication::focusWidget()));
    // Back in a folder that shows, the view takes the keyboard again.
    square->goBack();
    waitLoaded(*square);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return square->contentView()->isAncestorOf(QApplication::focusWidget()); }));
}

TEST_F(VKLSpaceSquareLoadStateTest, AnUnreadableFolderShowsTheSystemsReason)
{
    if (tarnix::test::rerunUnprivileged())
        return;
    makeDir(path("closed/inside"));
    ASSERT_TRUE(QFile::setPermissions(path("closed"), QFile::WriteOwner));
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    pane->show();
    waitLoaded(*pane);
    pane->go(path("closed"));
    waitLoaded(*pane);
    EXPECT_EQ(pane->contentView()->spaceStatus(), VKLSpaceStatus::denied);
    const QString text = pane->messageView()->messageLabel()->text();
    EXPECT_TRUE(text.contains("permission denied", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(pane->messageView()->chooseButton()->isVisible());
    pane->go(path("missing"));
    EXPECT_TRUE(pane->messageView()->chooseButton()->isVisible());
    QFile::setPermissions(path("closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
