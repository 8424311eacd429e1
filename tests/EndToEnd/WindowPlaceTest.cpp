#include "EndToEnd/EndToEndFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <ostream>

// Lets GoogleTest print the areas it compares.
static void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace {

const QString kDefault = QStringLiteral("Default");

// The image of the toolbar's first button, "Keep on Top", in the window: below the menu bar,
// at the leading end, above its label.
const QPoint kKeepOnTopButton(38, 33);

// Where the window manager shows a workspace window, launch after launch, kept on top or not.
// The record keeps the window's own area, the window manager's frame around it left out, and
// that is what is read back from the screen.
class WindowPlaceTest : public EndToEndFixture {
protected:
    WindowPlaceTest() { withWindowManager = true; }

    void SetUp() override
    {
        EndToEndFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Keep on Top is taken from the record only where the toolbar offers it; here it is the
        // toolbar's first button.
        storeSettings({{QStringLiteral("cached_toolbar_item_identifiers"),
                        QStringList{QStringLiteral("com.tessalwick.tarnix.pintop"),
                                    QStringLiteral("com.tessalwick.tarnix.search")}}});
    }

    // A first launch makes the "Default" workspace's record; its window's area and pin are then
    // written there, as a quit with the window there would have.
    void recordDefault(const QRect& area, bool pinned)
    {
        launch();
        const QString first = waitForWindow(kDefault);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_TRUE(quitFrom(first));
        QJsonObject record = readWorkspace(kDefault);
        record.insert(QStringLiteral("frame"), QJsonArray{QJsonArray{area.x(), area.y()},
                                                          QJsonArray{area.width(), area.height()}});
        record.insert(QStringLiteral("pinTop"), pinned);
        QFile file(workspaceFile(kDefault));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_GT(file.write(QJsonDocument(record).toJson()), 0);
    }

    QRect recordedArea() const
    {
        const QJsonArray frame = readWorkspace(kDefault).value(QStringLiteral("frame")).toArray();
        const QJsonArray origin = frame.at(0).toArray();
        const QJsonArray size = frame.at(1).toArray();
        return QRect(origin.at(0).toInt(), origin.at(1).toInt(), size.at(0).toInt(),
                     size.at(1).toInt());
    }

    QJsonValue recordedPin() const
    {
        return readWorkspace(kDefault).value(QStringLiteral("pinTop"));
    }

    // Whether the window manager keeps the window above the others.
    bool isKeptOnTop(const QString& window) const
    {
        return windowProperty(window, QStringLiteral("_NET_WM_STATE"))
            .contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
    }

    // The window's area once the window manager has handled everything the window asked of it,
    // when that is `expected`; what it was when the time was up otherwise (empty when the
    // window is gone).
    QRect settledArea(const QString& window, const QRect& expected)
    {
        QRect shown;
        waitUntil([&] {
            return syncWithWindowManager() && (shown = xdo().geometry(window)) == expected;
        });
        return shown;
    }

    bool quitFrom(const QString& window)
    {
        return press(window, {QStringLiteral("ctrl+q")}) && waitForExit() &&
               program().exitStatus() == QProcess::NormalExit && program().exitCode() == 0;
    }
};

// Three launches in a row show the window at its recorded place, and each quit records that
// place again: a window kept on top does not creep down the screen a title bar a launch.
TEST_F(WindowPlaceTest, AWindowKeepsItsPlaceLaunchAfterLaunch)
{
    const QRect area(210, 140, 900, 560);
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "kept on top" : "not kept on top");
        ASSERT_NO_FATAL_FAILURE(recordDefault(area, pinned));
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(run);
            launch();
            const QString window = waitForWindow(kDefault);
            ASSERT_FALSE(window.isEmpty());
            EXPECT_TRUE(waitUntil([&] { return isKeptOnTop(window) == pinned; }));
            EXPECT_EQ(settledArea(window, area), area);
            ASSERT_TRUE(quitFrom(window));
            EXPECT_EQ(recordedArea(), area);
            EXPECT_EQ(recordedPin(), QJsonValue(pinned));
        }
    }
}

// Keep on Top turned on and off from the toolbar changes the window manager's state of the
// open window, which stays where it is; the quit records that place and the last pin.
TEST_F(WindowPlaceTest, KeepOnTopLeavesAnOpenWindowInPlace)
{
    const QRect area(180, 120, 880, 540);
    ASSERT_NO_FATAL_FAILURE(recordDefault(area, false));
    launch();
    const QString window = waitForWindow(kDefault);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_EQ(settledArea(window, area), area);
    for (const bool pinned : {true, false, true}) {
        SCOPED_TRACE(pinned ? "turned on" : "turned off");
        ASSERT_TRUE(xdo().click(window, kKeepOnTopButton.x(), kKeepOnTopButton.y()));
        EXPECT_TRUE(waitUntil([&] { return isKeptOnTop(window) == pinned; }));
        ASSERT_EQ(settledArea(window, area), area) << "an empty area: the window was made anew";
    }
    ASSERT_TRUE(quitFrom(window));
    EXPECT_EQ(recordedArea(), area);
    EXPECT_EQ(recordedPin(), QJsonValue(true));
}

} // namespace
