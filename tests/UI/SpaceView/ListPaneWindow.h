#pragma once

#include "Core/VKLConf.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace tarnix::test {

// A workspace window of one pane that shows its folder in the list, reached by the list's key,
// the way the cases of what a pane opens start.
class ListPaneWindow {
public:
    // Opens the workspace `name` and waits until its list shows `file` and holds the keyboard;
    // false when it never does.
    bool open(const QString& name, const QString& file)
    {
        VKLConf::defaultLayout().set(0);
        m_controller = VKLTarnixWindowController::openWorkspaceWindow(name);
        m_controller->showWindow();
        if (!QTest::qWaitFor([&] { return holdsKeys(); }))
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
        return QTest::qWaitFor([&] {
            return list() && list()->root() && list()->root()->childNamed(file) &&
                   list()->isVisible() && holdsKeys();
        });
    }

    VKLSpaceListView* list() const
    {
        VKLSpaceSquareView* pane = m_controller->viewController()->activePane();
        return pane ? qobject_cast<VKLSpaceListView*>(pane->contentView()) : nullptr;
    }
    // The centre of the row of `file` in the list's viewport.
    QPoint row(const QString& file) const
    {
        const QModelIndex row = list()->model()->indexOf(*list()->root()->childNamed(file));
        return list()->outlineView()->visualRect(row).center();
    }

private:
    bool holdsKeys() const
    {
        VKLSpaceSquareView* pane = m_controller->viewController()->activePane();
        QWidget* focus = QApplication::focusWidget();
        return pane && pane->contentView()->root() && focus &&
               pane->contentView()->isAncestorOf(focus);
    }

    std::shared_ptr<VKLTarnixWindowController> m_controller;
};

} // namespace tarnix::test
