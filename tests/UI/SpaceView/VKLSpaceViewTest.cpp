/*
 * Shows content views in a window over a small folder on disk and checks what a click, a drop or
 * an action does to the selection, the clipboard and the files. A helper gives a view its parent,
 * root entry and controller before any event is sent. PointedView replaces hit testing, so the
 * first test decides what lies under the pointer, while the second calls the list and icon views'
 * handlers directly. A drop copies in a task, so its result is read after waiting.
 */
#include "UI/SpaceView/VKLSpaceView.h"

#include "Core/VKLDraggingInfo.h"
#include "SpaceView/SpaceCommandTestSupport.h"
#include "SpaceView/VKLContextMenuBuilder.h"
#include "UI/SpaceView/VKLSpaceIconsView.h"
#include "UI/SpaceView/VKLSpaceListView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using namespace tarnix::test;

namespace {

// A content view whose only row is whatever the test puts under the pointer.
class PointedView : public VKLSpaceView {
public:
    VKLFileEntryPtr entryAtPoint(const QPoint& windowPosition) const override
    {
        asked.push_back(windowPosition);
        return under;
    }

    VKLFileEntryPtr under;
    // Mutable because the hit test that records into it is const.
    mutable std::vector<QPoint> asked;
};

// Over the command fixture's folder "r" (a.txt, b.txt, dest/) and its fakes.
class VKLSpaceViewTest : public SpaceCommandTest {
protected:
    // Puts the view into a window of its own, showing "r".
    template <class View> View& show(View& view)
    {
        view.setParent(&window);
        view.resize(400, 300);
        view.setRoot(rootEntry, false);
        view.controller = presenter;
        window.show();
        return view;
    }

    VKLFileEntryPtr child(const QString& name) const { return rootEntry->childNamed(name); }

    // Matches the exact text of a top-level action, mnemonic marks included; null if there is
    // none, so callers check first.
    static QAction* actionTitled(QMenu& menu, const QString& title)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    }

    // Outlives the views, which are locals of the tests: each leaves its parent's child list when
    // destroyed, so the window never deletes one.
    QWidget window;
};

} // namespace

TEST_F(VKLSpaceViewTest, ASecondaryClickOpensTheMenuOfTheEntryUnderItAndItsItemsRunOnIt)
{
    PointedView view;
    show(view);
    view.under = child("a.txt");
    const QPoint at(20, 30);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    // Returns only once the view has handled the event, so the menu has to open without a loop of
    // its own: exec() would block here.
    QCoreApplication::sendEvent(&view, &event);

    // The view asks in window coordinates, and just once per click.
    ASSERT_EQ(view.asked, std::vector{view.mapTo(&window, at)});
    EXPECT_EQ(view.menuSelectTarget, child("a.txt"));
    EXPECT_EQ(view.selectedItems(), std::vector{child("a.txt")});
    auto* menu = view.findChild<QMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    QAction* copy = actionTitled(*menu, "Copy");
    ASSERT_TRUE(copy);
    copy->trigger();
    EXPECT_EQ(clipboard->fileUrls(), QList<QUrl>{QUrl::fromLocalFile(path("r/a.txt"))});
    menu->close();
    QCoreApplication::processEvents();

    // On empty space: the folder's menu, nothing chosen.
    view.under = nullptr;
    QContextMenuEvent blank(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    QCoreApplication::sendEvent(&view, &blank);
    EXPECT_FALSE(view.menuSelectTarget);
    // The optional is set here and holds the folder itself.
    EXPECT_EQ(view.menuSelectedItems, std::optional(std::vector{rootEntry}));
}

TEST_F(VKLSpaceViewTest, TheListAndIconViewsHandTheirActionsAndDropsToTheViewsCommands)
{
    VKLSpaceListView list;
    VKLSpaceIconsView icons;
    const std::vector<std::pair<VKLSpaceView*, QString>> views = {{&list, "list"},
                                                                  {&icons, "icons"}};
    for (const auto& [view, name] : views) {
        SCOPED_TRACE(name.toStdString());
        writeFile(path("r/" + name + ".txt"), "x");
        rootEntry = VKLFileEntry::make(path("r"), nullptr, true, false, true);
        // The handlers are members of the concrete views, hence the choice by address. They are
        // copied before show() sets the controller, so they must find it when called.
        const auto [drop, action] = view == &list
                                        ? std::pair(list.dropHandler, list.actionHandler)
                                        : std::pair(icons.dropHandler, icons.actionHandler);
        show(*view);
        ASSERT_TRUE(drop && action);

        // A file dropped onto a folder is copied into it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path("r/" + name + ".txt"))});
        const VKLDraggingInfo info{&data, Qt::CopyAction};
        ASSERT_TRUE(drop(info, {}, child("dest")));
        ASSERT_TRUE(waitForTasks());
        EXPECT_TRUE(QFileInfo::exists(path("r/dest/" + name + ".txt")));

        // A plain action runs the view's command: a new folder in the shown one, selected.
        action(VKLActionType::NewFolder);
        EXPECT_TRUE(QFileInfo(path("r/untitled folder")).isDir());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const auto selected = view->selectedItems();
            return selected.size() == 1 && selected.front()->name == "untitled folder";
        }));
        // Frees the name: the second view expects its new folder to be called "untitled folder"
        // too.
        QDir(path("r/untitled folder")).removeRecursively();
        view->setParent(nullptr);
    }
}
