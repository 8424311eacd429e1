#pragma once

#include "Support/TarnixTest.h"
#include "UI/SpaceView/VKLSpaceColumnsEntryTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsTableView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsCollectionView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QApplication>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <memory>

namespace tarnix::test {

// The workspace window as far as a pane asks it anything; it takes no key and no action.
class QuietWindow : public VKLSpaceSquareViewDelegate {
public:
    void activate(VKLSpaceSquareView*, bool) override {}
    void syncSelectionItems(VKLSpaceSquareView*) override {}
    void syncToolbar(VKLSpaceSquareView*) override {}
    bool perform(VKLActionType, const std::vector<VKLFileEntryPtr>*) override { return false; }
    bool handleKeyDown(const platform::KeyEvent&) override { return false; }
    bool handleSaveOrExitFullScreenKey(const platform::KeyEvent&) override { return false; }
    void focusPane(VKLSpaceSquareView*, VKLSpaceSquareViewMoveDirection, bool) override {}
    void setSidebarStartPath(const std::optional<QString>&) override {}
    int layoutId() const override { return 1; }
    void movePane(VKLSpaceSquareView*, VKLSpaceSquareViewMoveDirection) override {}
    bool isPinned() const override { return false; }
};

// The fixture of tests that drive one pane alone in a window of its own, as a user drives a
// pane: the pane is gone before the shared services are reset.
class PaneWindowTest : public TarnixTest {
protected:
    void TearDown() override
    {
        pane.reset();
        TarnixTest::TearDown();
    }

    // A pane on `folder` (in place of the one open before) in its own active window, showing the
    // list, the view type a new window gives it; waits until the list shows the folder loaded,
    // since until then the pane takes no key.
    void openPane(const QString& folder, const QSize& size = QSize(800, 500))
    {
        pane = std::make_unique<VKLSpaceSquareView>(folder, false);
        pane->setSquareDelegate(&window);
        pane->resize(size);
        pane->show();
        QApplication::setActiveWindow(pane.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        pane->switchViewType(VKLSpaceViewType::list);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            VKLSpaceView* view = pane->contentView();
            return view->isVisible() && view->root() == pane->root() &&
                   view->spaceStatus() == VKLSpaceStatus::normal;
        })) << "status "
            << int(pane->contentView()->spaceStatus());
    }

    // The names the shown view draws for its folder (the first column of the column browser),
    // sorted.
    // The control that shows the root's rows: the list's outline, the icons' collection or
    // the first column of the columns view.
    QAbstractItemView* shownControl() const
    {
        VKLSpaceView* view = pane->contentView();
        if (auto* columns = qobject_cast<VKLSpaceColumnsView*>(view)) {
            return columns->columnViews().empty() ? nullptr
                                                  : &columns->columnViews().front()->tableView();
        }
        if (auto* outline = view->findChild<VKLSpaceListOutlineView*>())
            return outline;
        return view->findChild<VKLSpaceIconsCollectionView*>();
    }

    QStringList shownNames() const
    {
        QAbstractItemView* control = shownControl();
        QStringList names;
        if (!control || !control->model())
            return names;
        for (int row = 0; row < control->model()->rowCount(control->rootIndex()); ++row)
            names << control->model()->index(row, 0, control->rootIndex()).data().toString();
        names.sort();
        return names;
    }

    QuietWindow window;
    std::unique_ptr<VKLSpaceSquareView> pane;
};

} // namespace tarnix::test
