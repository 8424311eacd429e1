#include "Platform/Desktop/QtSystemDesktop.h"

#include "Support/TarnixTest.h"

#include <QTest>

class QtSystemDesktopTest : public tarnix::test::TarnixTest {};

TEST_F(QtSystemDesktopTest, WithoutASessionBusNoFileBrowserTakesTheItems)
{
    // Each test runs in its own process, so the bus connection is made here, to nowhere.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path("no-bus").toUtf8());
    int answers = 0;
    bool shown = true;
    platform::QtSystemDesktop().showItems({QUrl::fromLocalFile(path("a.txt"))}, [&](bool result) {
        ++answers;
        shown = result;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }));
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(shown);
}
