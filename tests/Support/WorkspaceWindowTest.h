#pragma once

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Support/TarnixTest.h"
#include "UI/Workspace/VKLTabHostWindow.h"

#include <QApplication>

namespace tarnix::test {

// The fixture of tests that open workspace windows: the data centre started, a folder of the
// test's own for new panes, and every window closed (with its deferred deletions run)
// afterwards, while the shared services still exist.
class WorkspaceWindowTest : public TarnixTest {
protected:
    void startWorkspaces(const QString& defaultFolderName)
    {
        VKLDataCenter::shared().start();
        makeDir(path(defaultFolderName));
        VKLConf::defaultDirectory().set(path(defaultFolderName));
    }
    void TearDown() override
    {
        closeWorkspaceWindows();
        TarnixTest::TearDown();
    }
    static void closeWorkspaceWindows()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* host = qobject_cast<VKLTabHostWindow*>(widget))
                host->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace tarnix::test
