#include "EndToEnd/EndToEndFixture.h"

#include <QFileInfo>

using FirstStartTest = EndToEndFixture;

// A first start with nothing saved makes the "Default" workspace, saves it and shows it.
TEST_F(FirstStartTest, MakesAndOpensDefault)
{
    launch();
    EXPECT_FALSE(waitForWindow(QStringLiteral("Default")).isEmpty());
    EXPECT_TRUE(
        waitUntil([&] { return QFileInfo::exists(workspaceFile(QStringLiteral("Default"))); }));
    EXPECT_FALSE(readWorkspace(QStringLiteral("Default")).isEmpty());
}
