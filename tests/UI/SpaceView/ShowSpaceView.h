#pragma once

#include "Model/VKLFileEntry.h"
#include "UI/SpaceView/VKLSpaceView.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tarnix::test {

// Shows `view` (set up already, its pane given) on `root` in a window of its own, in place of
// the view `shown` held: the start of the view tests that try one folder in each view type.
inline void showSpaceView(std::unique_ptr<VKLSpaceView>& shown, VKLSpaceView* view,
                          const VKLFileEntryPtr& root)
{
    shown.reset(view);
    shown->resize(600, 400);
    shown->setRoot(root, false);
    shown->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
}

} // namespace tarnix::test
