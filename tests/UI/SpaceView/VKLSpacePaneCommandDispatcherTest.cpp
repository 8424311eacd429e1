/*
 * Drives a pane through its actions, keys and action button and checks who ends up handling each
 * one. An action is offered to the window first, whose double claims just the one stored in
 * takenAction; what it declines falls to the pane's own commands or, through performOnContent, to
 * the content view. Since a claimed action also returns true, the tests look at the view type or
 * the clipboard to tell the two outcomes apart.
 */
#include "UI/SpaceView/SpaceSquareFixture.h"

namespace {

using namespace tarnix::test;

class VKLSpacePaneCommandDispatcherTest : public SpaceSquareFixture {};

TEST_F(VKLSpacePaneCommandDispatcherTest, ActionsGoToTheWindowFirstAndKeysSwitchPanes)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    waitLoaded(*pane);
    window.takenAction = VKLActionType::asIconsView;
    EXPECT_TRUE(pane->perform(VKLActionType::asIconsView, nullptr));
    // Still the list: the window claimed the icons action, so the pane must not act on it as well.
    EXPECT_EQ(pane->viewType(), Type::list);
    EXPECT_TRUE(pane->perform(VKLActionType::asColumnsView, nullptr));
    EXPECT_EQ(pane->viewType(), Type::columns);
    // Neither the window nor the pane takes Copy here; the next test runs it through
    // performOnContent.
    EXPECT_FALSE(pane->perform(VKLActionType::Copy, nullptr));
    // Go to Location (its key) opens the path field in place of the breadcrumb.
    auto* field = pane->findChild<VKLPathTextField*>();
    ASSERT_TRUE(field);
    // The pane is never shown in this test, so isVisible() would be false either way;
    // isVisibleTo() tells whether the field would appear along with the pane.
    EXPECT_FALSE(field->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->perform(VKLActionType::GoToLocation, nullptr));
    EXPECT_TRUE(field->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->perform(VKLActionType::asListView, nullptr));
    EXPECT_EQ(pane->viewType(), Type::list);

    EXPECT_TRUE(pane->handleKeyDown(key(Key::DownArrow, Flag::Option | Flag::Shift)));
    // Comparing the whole list also proves that the key reached the window exactly once.
    EXPECT_EQ(window.focused, QStringList{"3swap"});
    EXPECT_FALSE(pane->validate(VKLSpacePaneCommand::goBack).enabled);
    EXPECT_EQ(pane->validate(VKLSpacePaneCommand::viewAsList).checked, true);
}

TEST_F(VKLSpacePaneCommandDispatcherTest, ActionsTheWindowDeclinesRunTheContentViewsCommands)
{
    auto clipboard = std::make_unique<tarnix::test::FakeClipboard>();
    // Taken before the move: setGeneral receives the pointer, but the object stays at the same
    // address, so the test can go on reading it.
    tarnix::test::FakeClipboard& fake = *clipboard;
    platform::Clipboard::setGeneral(std::move(clipboard));
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::icons);
    waitLoaded(*pane);
    selectChild(*pane, "file.txt");

    window.takenAction = VKLActionType::Copy;
    EXPECT_TRUE(pane->performOnContent(VKLActionType::Copy));
    // The empty clipboard is the proof that the window's claim kept the content view from copying.
    EXPECT_TRUE(fake.fileUrls().isEmpty());
    window.takenAction.reset();
    EXPECT_TRUE(pane->performOnContent(VKLActionType::Copy));
    EXPECT_EQ(fake.fileUrls(), QList<QUrl>{platform::fileUrlFromPath(path("top/file.txt"))});

    // Pasting starts a copy task, which needs someone to ask its conflict questions.
    auto target = makePane(path("top/d"));
    target->switchViewType(Type::list);
    waitLoaded(*target);
    // Pastes the file URL that the Copy above left on the clipboard. The file arrives while the
    // event loop runs, hence the waits below.
    EXPECT_TRUE(target->performOnContent(VKLActionType::Paste));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path("top/d/file.txt")); }));
    // The copy is written over a placeholder and swapped in: the pane shows it all the same.
    EXPECT_TRUE(QTest::qWaitFor([&] { return target->root()->childNamed("file.txt") != nullptr; }));
}

TEST_F(VKLSpacePaneCommandDispatcherTest, ActionButtonOpensTheSelectionsElseTheFoldersMenu)
{
    auto pane = makePane(path("top"));
    pane->switchViewType(Type::list);
    pane->show();
    waitLoaded(*pane);
    const auto openMenu = [&] {
        // The click has to return while the menu is still open, because the lookup and the closing
        // below run after it.
        pane->actionButton()->click();
        QMenu* menu = nullptr;
        // EXPECT and not ASSERT, as the lambda returns a value; without a menu it hands back an
        // empty list and the callers' checks fail.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        QStringList titles;
        if (!menu)
            return titles;
        for (const QAction* action : menu->actions())
            titles << action->text();
        // Its right edge stands 10 from the pane's.
        EXPECT_EQ(menu->geometry().right() + 1,
                  pane->mapToGlobal(QPoint(pane->width() - 10, 0)).x());
        menu->close();
        // The popup lookup covers the whole application, so the first menu must be gone before the
        // next call searches for its own.
        QCoreApplication::processEvents();
        return titles;
    };
    selectChild(*pane, "file.txt");
    const QStringList entryMenu = openMenu();
    EXPECT_TRUE(entryMenu.contains("Move to Trash")) << entryMenu.join('|').toStdString();
    EXPECT_TRUE(entryMenu.contains("New Folder"));

    pane->contentView()->setSelectedItems({});
    const QStringList folderMenu = openMenu();
    EXPECT_TRUE(folderMenu.contains("New Folder")) << folderMenu.join('|').toStdString();
    // New Folder stands in both menus; the missing trash entry is what tells the folder's menu
    // from the file's.
    EXPECT_FALSE(folderMenu.contains("Move to Trash"));
    // With nothing selected, the menu's commands act on the shown folder itself.
    EXPECT_EQ(pane->contentView()->menuSelectedItems->front(), pane->root());
}

} // namespace
