#include "EndToEnd/EndToEndFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

const QString kDefault = QStringLiteral("Default");
const QSize kScreen(1280, 800);

// The program under a real window manager (openbox): what stays above what, which window has
// the keyboard and how large a window is are the window manager's answers, read from the
// properties it keeps on the root window.
class WindowManagerTest : public EndToEndFixture {
protected:
    WindowManagerTest() { withWindowManager = true; }

    // The windows of a property holding window ids, in decimal as xdotool names them.
    static QStringList windowIds(const QString& text)
    {
        QStringList ids;
        static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto match = hex.globalMatch(text); match.hasNext();)
            ids << QString::number(match.next().captured().toULongLong(nullptr, 16));
        return ids;
    }

    // The managed windows from the bottom to the top.
    QStringList stacking() const
    {
        return windowIds(
            xprop({QStringLiteral("-root")}, QStringLiteral("_NET_CLIENT_LIST_STACKING")));
    }

    // The visible windows of the program.
    QStringList programWindows()
    {
        const auto found =
            xdo().run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--pid"), QString::number(program().processId())});
        return found ? found->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    }

    // A press of the left button at a point of the screen.
    bool clickAt(const QPoint& point)
    {
        return xdo()
            .run({QStringLiteral("mousemove"), QString::number(point.x()),
                  QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")})
            .has_value();
    }

    bool isVisible(const QString& title)
    {
        const QString pattern =
            QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
        return !xdo().windowsNamed(pattern).isEmpty();
    }

    bool isFullScreen(const QString& window)
    {
        return xdo().geometry(window).size() == kScreen &&
               windowProperty(window, QStringLiteral("_NET_WM_STATE"))
                   .contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
    }

    // The search window over `window`, with the folder `name` found in the workspace and its
    // row selected.
    QString searchAndSelect(const QString& window, const QString& name)
    {
        if (!clickPane(window, 1) || !press(window, {QStringLiteral("ctrl+f")}))
            return {};
        const QString search = waitForWindow(QStringLiteral("Search"));
        // The scope after the name field: below "Global" and a separator, the workspace; the
        // field's text from an earlier search is replaced.
        if (search.isEmpty() ||
            !press(search, {QStringLiteral("Tab"), QStringLiteral("Down"),
                            QStringLiteral("shift+Tab"), QStringLiteral("ctrl+a")}) ||
            !type(search, name))
            return {};
        // Down goes from the field to the first result once there is one; Space then shows it
        // in the preview panel, titled with its name.
        const bool previewed = waitUntil(
            [&] {
                press(search, {QStringLiteral("Down"), QStringLiteral("space")});
                return waitUntil([&] { return isVisible(name); }, 1000);
            },
            20000);
        return previewed ? search : QString();
    }
};

// A compress runs behind its strip, which blocks its workspace window: a click on that window's
// title bar raises the window, and the strip comes up with it, above it.
TEST_F(WindowManagerTest, TheCompressStripStaysAboveTheWindowItBlocks)
{
    // Enough to write for the whole test: one random file under many names.
    const QString parent = home() + QStringLiteral("/packing");
    QByteArray random(32 * 1024 * 1024, Qt::Uninitialized);
    QFile source(QStringLiteral("/dev/urandom"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_EQ(source.read(random.data(), random.size()), random.size());
    const QString first = makeFile(QStringLiteral("packing/big/data-00.bin"), random);
    for (int copy = 1; copy < 32; ++copy) {
        const QString name =
            parent + QStringLiteral("/big/data-%1.bin").arg(copy, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData()),
                  0);
    }
    const QString window = startOn({parent});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(selectAllAndFindRow(window, 1).isEmpty());
    // From the end of the File menu: Quit, Preferences, Empty Trash, Move to Trash, Quick Look,
    // Duplicate, Compress.
    ASSERT_TRUE(runMenuItem(window, QStringLiteral("f"), -7));
    QString strip;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& shown : programWindows()) {
            if (xdo().geometry(shown).size() == QSize(400, 70))
                strip = shown;
        }
        return !strip.isEmpty();
    })) << "no compress strip";

    const QRect frame = xdo().geometry(window);
    ASSERT_FALSE(frame.isEmpty());
    // On the title bar, clear of the strip in the middle of the window.
    ASSERT_TRUE(clickAt(QPoint(frame.left() + frame.width() / 4, frame.top() - 8)));
    ASSERT_TRUE(syncWithWindowManager());
    const QStringList order = stacking();
    ASSERT_TRUE(programWindows().contains(strip)) << "the compress ended before the check";
    EXPECT_GT(order.indexOf(strip), order.indexOf(window))
        << "stacking " << order.join(u' ').toStdString() << ", strip " << strip.toStdString()
        << ", window " << window.toStdString();
    EXPECT_EQ(windowIds(windowProperty(strip, QStringLiteral("WM_TRANSIENT_FOR"))),
              QStringList{window});
}

// The search window stays while the preview panel shows its results, and closes once another
// window takes the keyboard: the workspace window clicked with the panel open, or after it.
TEST_F(WindowManagerTest, TheSearchWindowClosesWhenTheFocusLeavesItAndItsPreview)
{
    const QString projects = makeFolderOfFiles(QStringLiteral("projects"), 3);
    makeFolderOfFiles(QStringLiteral("projects/harbour-plans"), 2);
    const QString window = startOn({projects});
    ASSERT_FALSE(window.isEmpty());
    // A spot of a pane that neither the search window nor the panel covers: a hand's click
    // there activates the workspace window.
    const auto uncoveredSpot = [&] {
        const QPoint origin = xdo().geometry(window).topLeft();
        QList<QRect> covered;
        for (const QString& title :
             {QStringLiteral("^Search$"), QStringLiteral("^harbour-plans$")}) {
            for (const QString& shown : xdo().windowsNamed(title))
                covered << xdo().geometry(shown).adjusted(-30, -30, 30, 30);
        }
        for (int pane = 1; pane <= 4; ++pane) {
            const QRect frame = paneFrame(window, pane);
            for (const QPoint spot : {frame.topLeft() + QPoint(20, frame.height() - 20),
                                      frame.bottomRight() - QPoint(20, 20)}) {
                if (std::none_of(covered.cbegin(), covered.cend(),
                                 [&](const QRect& rect) { return rect.contains(origin + spot); }))
                    return std::optional(spot);
            }
        }
        return std::optional<QPoint>();
    };

    for (const bool escapeFirst : {false, true}) {
        SCOPED_TRACE(escapeFirst ? "preview closed first" : "preview open");
        const QString search = searchAndSelect(window, QStringLiteral("harbour-plans"));
        ASSERT_FALSE(search.isEmpty());
        ASSERT_TRUE(syncWithWindowManager());
        EXPECT_TRUE(isVisible(QStringLiteral("Search"))) << "closed for its own preview";
        if (escapeFirst) {
            const QStringList previews = xdo().windowsNamed(QStringLiteral("^harbour-plans$"));
            ASSERT_FALSE(previews.isEmpty());
            ASSERT_TRUE(press(previews.front(), {QStringLiteral("Escape")}));
            ASSERT_TRUE(waitUntil([&] { return !isVisible(QStringLiteral("harbour-plans")); }));
        }
        const std::optional<QPoint> spot = uncoveredSpot();
        ASSERT_TRUE(spot) << "every pane lies under the search window or the panel";
        ASSERT_TRUE(xdo().click(window, spot->x(), spot->y()));
        EXPECT_TRUE(waitUntil([&] { return !isVisible(QStringLiteral("Search")); }))
            << "the search window stays over the workspace";
        // Ready for the next round: the panel closed as a user would.
        for (const QString& preview : xdo().windowsNamed(QStringLiteral("^harbour-plans$")))
            press(preview, {QStringLiteral("Escape")});
        ASSERT_TRUE(waitUntil([&] { return !isVisible(QStringLiteral("harbour-plans")); }));
    }
}

// Return in the preview of a result does what it does on the result: the folder opens in a
// pane of the workspace window, and the search window closes.
TEST_F(WindowManagerTest, ReturnInTheSearchPreviewOpensTheResult)
{
    const QString projects = makeFolderOfFiles(QStringLiteral("projects"), 3);
    const QString found = makeFolderOfFiles(QStringLiteral("projects/deep/harbour-plans"), 2);
    const QString window = startOn({projects});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(searchAndSelect(window, QStringLiteral("harbour-plans")).isEmpty());
    const QStringList previews = xdo().windowsNamed(QStringLiteral("^harbour-plans$"));
    ASSERT_FALSE(previews.isEmpty());
    ASSERT_TRUE(press(previews.front(), {QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] { return !isVisible(QStringLiteral("Search")); }));
    EXPECT_TRUE(waitForSavedWorkspace(window, kDefault, [&](const QJsonObject& saved) {
        for (int pane = 1; pane <= 4; ++pane) {
            if (paneRoot(saved, pane) == found)
                return true;
        }
        return false;
    }));
}

// The slideshow fills the screen from the moment it shows, each time; the preview after it is
// the small panel it was before.
TEST_F(WindowManagerTest, TheSlideshowFillsTheScreenAndThePreviewStaysSmallAfterIt)
{
    makeFile(QStringLiteral("notes/plan.txt"), "the plan\n");
    const QString window = startOn({home() + QStringLiteral("/notes")});
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(selectAllAndFindRow(window, 1).isEmpty());
    const QString title = QStringLiteral("plan.txt");
    const auto closePreview = [&] {
        for (const QString& shown : xdo().windowsNamed(QStringLiteral("^plan\\.txt$")))
            press(shown, {QStringLiteral("Escape")});
        return waitUntil([&] { return !isVisible(title); });
    };

    ASSERT_TRUE(press(window, {QStringLiteral("space")}));
    QString preview = waitForWindow(title);
    ASSERT_FALSE(preview.isEmpty());
    ASSERT_TRUE(syncWithWindowManager());
    const QSize panel = xdo().geometry(preview).size();
    ASSERT_LT(panel.width(), kScreen.width());
    ASSERT_TRUE(closePreview());

    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(press(window, {QStringLiteral("ctrl+alt+y")}));
        const QString slideshow = waitForWindow(title);
        ASSERT_FALSE(slideshow.isEmpty());
        EXPECT_TRUE(waitUntil([&] { return isFullScreen(slideshow); }))
            << "the slideshow shows at " << xdo().geometry(slideshow).width() << "x"
            << xdo().geometry(slideshow).height();
        ASSERT_TRUE(closePreview());

        ASSERT_TRUE(press(window, {QStringLiteral("space")}));
        preview = waitForWindow(title);
        ASSERT_FALSE(preview.isEmpty());
        ASSERT_TRUE(syncWithWindowManager());
        EXPECT_EQ(xdo().geometry(preview).size(), panel);
        EXPECT_FALSE(windowProperty(preview, QStringLiteral("_NET_WM_STATE"))
                         .contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")));
        ASSERT_TRUE(closePreview());
    }
}

} // namespace
