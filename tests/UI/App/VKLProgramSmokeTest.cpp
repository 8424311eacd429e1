#include "Platform/Desktop/ActivationToken.h"
#include "Support/WaylandSeat.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/App/VKLAppStatusItem.h"
#include "UI/App/VKLProgramServices.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// The whole program on a Wayland desktop: built as `main` builds it, driven through the
// compositor's own seat (a real pointer and keyboard, weston's focus and drag and drop), never
// by calls into the program. Runs only as a Wayland suite (tests/CMakeLists.txt), on a
// compositor of its own.
namespace {

using Controller = VKLTarnixWindowController;

// Where the program last saw the pointer, in its window. The compositor maps the output to
// the window (and may still be moving it into place after a change of state), so a point is
// clicked only once the program sees the pointer there.
class PointerWatch : public QObject {
public:
    explicit PointerWatch(tarnix::test::WaylandSeat& seat)
        : m_seat(seat)
    {
        qApp->installEventFilter(this);
    }
    ~PointerWatch() override { qApp->removeEventFilter(this); }

    // Moves the pointer to `at` until the program sees it there (a nudge sends a fresh motion
    // when the window was not yet where the compositor put it).
    bool reach(QPoint at)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QPoint step = attempt % 2 ? at + QPoint(1, 0) : at;
            if (!m_seat.moveTo(step))
                return false;
            if (QTest::qWaitFor([&] { return m_seen == step; }, 500) && step == at)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && watched->isWidgetType())
            m_seen = static_cast<QMouseEvent*>(event)->scenePosition().toPoint();
        return false;
    }

private:
    tarnix::test::WaylandSeat& m_seat;
    QPoint m_seen{-1, -1};
};

class VKLProgramSmokeTest : public tarnix::test::WorkspaceWindowTest {
protected:
    static constexpr int kWaitMs = 15000;

    // The list (or icons, or columns) the pane shows, as the user sees it.
    static QAbstractItemView* itemView(VKLSpaceSquareView& pane)
    {
        for (auto* view : pane.contentView()->findChildren<QAbstractItemView*>()) {
            if (view->isVisible() && view->model() && view->model()->rowCount() > 0)
                return view;
        }
        return nullptr;
    }
    // The centre of the row named `name` in the pane, in the full-screen window (the
    // compositor's output); none while the pane does not list it.
    static std::optional<QPoint> rowCentre(VKLSpaceSquareView& pane, const QString& name)
    {
        QAbstractItemView* view = itemView(pane);
        if (!view)
            return std::nullopt;
        const QModelIndexList found = view->model()->match(
            view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        if (found.isEmpty())
            return std::nullopt;
        const QRect row = view->visualRect(found.first());
        if (!view->viewport()->rect().contains(row.center()))
            return std::nullopt;
        return view->viewport()->mapTo(pane.window(), row.center());
    }
    // A spot of the pane's list below its rows.
    static QPoint emptySpot(VKLSpaceSquareView& pane)
    {
        QWidget* area = itemView(pane) ? itemView(pane)->viewport() : pane.contentView();
        return area->mapTo(pane.window(), QPoint(area->width() / 2, area->height() - 20));
    }
    static bool showsFolder(VKLSpaceSquareView& pane, const QString& folder)
    {
        return pane.root() && pane.root()->path() == folder;
    }
    static QByteArray contentOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(VKLProgramSmokeTest, OpenFoldersCopyAndDragBetweenPanesThenQuit)
{
    // Started by hand or in a whole run of this binary there is no compositor to drive.
    if (!tarnix::test::WaylandSeat::given())
        GTEST_SKIP() << "runs only as the Wayland.VKLProgramSmokeTest suite of ctest, which "
                        "starts a compositor of its own and names its seat";
    tarnix::test::WaylandSeat seat;
    const QString error = seat.open();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));

    const QString root = path("smoke");
    startWorkspaces("smoke");
    makeDir(root + "/In");
    makeDir(root + "/Out");
    writeFile(root + "/In/copied.txt", "copied");
    writeFile(root + "/In/dragged.txt", "dragged");

    int quits = 0;
    // As `main` does, but the quit the user asks for is recorded instead of ending the test.
    VKLAppDelegate delegate([&quits] { ++quits; });
    ASSERT_FALSE(delegate.handOverToRunningInstance({}, platform::launchActivationToken()));
    installProgramServices();
    delegate.startUp({});
    ASSERT_TRUE(QTest::qWaitFor([] { return Controller::opened("Default"); }, kWaitMs));
    Controller* window = Controller::opened("Default");
    VKLTabHostWindow* host = window->host();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host, kWaitMs));
    // Qt's status icon goes over D-Bus here; this bus has no status area (no watcher), so none
    // shows, and the program will not stay behind unreachable once its windows close.
    EXPECT_FALSE(delegate.statusItem()->isShown());

    // The pointer comes onto the compositor's output: weston hands its keyboard to the window
    // in front. Full screen puts the window at the output's corner.
    ASSERT_TRUE(seat.moveTo({800, 500}));
    ASSERT_TRUE(QTest::qWaitFor([host] { return host->isActiveWindow(); }, kWaitMs));
    ASSERT_TRUE(seat.keys({"ctrl+shift+f"}));
    const QSize screen = host->screen()->geometry().size();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return host->isFullScreen() && host->size() == screen; }, kWaitMs));

    PointerWatch pointer(seat);
    const auto panes = window->panesByPosition();
    ASSERT_GE(panes.size(), 2u);
    VKLSpaceSquareView& left = *panes[0];
    VKLSpaceSquareView& right = *panes[1];
    const auto openByDoubleClick = [&](VKLSpaceSquareView& pane, const QString& name) {
        std::optional<QPoint> row;
        if (!QTest::qWaitFor([&] { return (row = rowCentre(pane, name)).has_value(); }, kWaitMs))
            return false;
        return pointer.reach(*row) && seat.click(*row, 2) &&
               QTest::qWaitFor([&] { return showsFolder(pane, root + "/" + name); }, kWaitMs);
    };
    ASSERT_TRUE(openByDoubleClick(left, "In"));
    ASSERT_TRUE(openByDoubleClick(right, "Out"));

    // Copy in one pane, paste in the other.
    std::optional<QPoint> copied;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (copied = rowCentre(left, "copied.txt")).has_value(); }, kWaitMs));
    ASSERT_TRUE(pointer.reach(*copied) && seat.click(*copied));
    ASSERT_TRUE(seat.keys({"ctrl+c"}));
    ASSERT_TRUE(pointer.reach(emptySpot(right)) && seat.click(emptySpot(right)));
    ASSERT_TRUE(seat.keys({"ctrl+v"}));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return contentOf(root + "/Out/copied.txt") == "copied"; }, kWaitMs));
    EXPECT_EQ(contentOf(root + "/In/copied.txt"), "copied");

    // A drag from one pane's list onto the other's, through the compositor's drag and drop.
    std::optional<QPoint> dragged;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dragged = rowCentre(left, "dragged.txt")).has_value(); }, kWaitMs));
    ASSERT_TRUE(pointer.reach(*dragged));
    seat.startDrag(*dragged, emptySpot(right));
    EXPECT_TRUE(QTest::qWaitFor([&] { return contentOf(root + "/Out/dragged.txt") == "dragged"; },
                                kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seat.dragDone(); }, kWaitMs));
    // On one volume a drag moves.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(root + "/In/dragged.txt"); }, kWaitMs));

    // weston leaves the keyboard with no window once a drag ends: a click brings it back, as a
    // user clicks into the window to go on.
    ASSERT_TRUE(pointer.reach(emptySpot(left)) && seat.click(emptySpot(left)));
    ASSERT_TRUE(QTest::qWaitFor([host] { return host->isActiveWindow(); }, kWaitMs));

    ASSERT_TRUE(seat.keys({"ctrl+q"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, kWaitMs));
}

} // namespace
