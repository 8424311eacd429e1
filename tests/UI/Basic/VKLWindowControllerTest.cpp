#include "UI/Basic/VKLWindowController.h"

#include "Core/VKLConf.h"
#include "Platform/Desktop/ActivationToken.h"
#include "Support/InstallFake.h"
#include "Support/RecordingUsageReporter.h"
#include "Support/TarnixTest.h"
#include "UI/Basic/VKLViewController.h"
#include "UI/Basic/VKLVirtualDesktops.h"

#include <QCloseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

using tarnix::test::installRecordingReporter;

class VKLWindowControllerTest : public tarnix::test::TarnixTest {};

// Records which windows were moved to the current desktop, and whether they were shown then.
class RecordingDesktops : public VKLVirtualDesktops {
public:
    void moveToCurrentDesktop(QWidget& window) override
    {
        movedWhileVisible.push_back(window.isVisible());
    }
    std::vector<bool> movedWhileVisible;
};

class ChecksumWindowController : public VKLWindowController {
    Q_OBJECT
public:
    using VKLWindowController::VKLWindowController;
    int setUps = 0;

protected:
    void setupWindow() override
    {
        VKLWindowController::setupWindow();
        ++setUps;
    }
};

// A window that refuses to close.
class StubbornWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

std::shared_ptr<ChecksumWindowController> makeController(QWidget* window = new QWidget)
{
    window->resize(300, 200);
    return std::make_shared<ChecksumWindowController>(window);
}

bool isOpen(const std::shared_ptr<VKLWindowController>& controller)
{
    return VKLWindowController::openWindowControllers().contains(controller);
}

// Runs what the event loop would: queued checks, the releases they queue, deferred deletes.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the paints a widget receives.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The repaints that showing posts for each widget are part of the window's first frame, not a
// second drawing of the whole window after it.
TEST_F(VKLWindowControllerTest, AWindowShownDrawsEachWidgetOnce)
{
    auto* window = new QWidget;
    auto* child = new PaintCounter(window);
    child->setGeometry(10, 10, 100, 50);
    auto controller = makeController(window);
    // As at the program's start: the window is opened by a queued call.
    QMetaObject::invokeMethod(
        qApp, [&] { controller->showWindow(); }, Qt::QueuedConnection);
    settle();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(child->paints, 1);
}

TEST_F(VKLWindowControllerTest, ShowingTwiceSetsUpOnceRegistersOnceAndReportsTwice)
{
    auto& reporter = installRecordingReporter();
    auto controller = makeController();
    controller->showWindow();
    controller->showWindow();
    EXPECT_EQ(controller->setUps, 1);
    EXPECT_FALSE(controller->firstVisible());
    EXPECT_EQ(VKLWindowController::openWindowControllers().size(), 1);
    EXPECT_EQ(reporter.screenNames(), QStringList(2, QStringLiteral("ChecksumWindowController")));
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(controller->window()->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

    VKLAnalytics::shared().setOn(false);
    controller->showWindow();
    EXPECT_EQ(reporter.hits.size(), 2u);
}

TEST_F(VKLWindowControllerTest, TheFirstShowingCentresUnlessARememberedFrameIsKept)
{
    auto centred = makeController();
    centred->window()->move(0, 0);
    centred->showWindow();
    const QPoint screenCentre = centred->window()->screen()->availableGeometry().center();
    EXPECT_LE((centred->window()->frameGeometry().center() - screenCentre).manhattanLength(), 2);

    auto remembered = makeController();
    remembered->window()->move(10, 20);
    remembered->setAlignCenter(false);
    remembered->showWindow();
    EXPECT_EQ(remembered->window()->pos(), QPoint(10, 20));
    EXPECT_EQ(remembered->setUps, 1);
}

TEST_F(VKLWindowControllerTest, EveryRoadOfClosingLeavesTheRegistryAndReleasesTheController)
{
    const std::function<void(VKLWindowController&)> roads[] = {
        [](VKLWindowController& c) { c.close(); },
        [](VKLWindowController& c) { c.window()->close(); },
        [](VKLWindowController& c) {
            // The title bar: the window system asks the native window to close.
            QCloseEvent request;
            QCoreApplication::sendEvent(c.window()->windowHandle(), &request);
        },
        [](VKLWindowController& c) {
            c.window()->setAttribute(Qt::WA_DeleteOnClose);
            c.window()->close();
        },
        [](VKLWindowController& c) {
            c.window()->hide();
            c.window()->close(); // closing a hidden window
        },
    };
    int road = 0;
    for (const auto& closeIt : roads) {
        auto controller = makeController();
        controller->showWindow();
        std::weak_ptr<VKLWindowController> weak = controller;
        controller.reset(); // only the registry holds it now
        ASSERT_FALSE(weak.expired());
        closeIt(*weak.lock());
        settle();
        EXPECT_TRUE(VKLWindowController::openWindowControllers().isEmpty()) << road;
        EXPECT_TRUE(weak.expired()) << road;
        ++road;
    }
}

TEST_F(VKLWindowControllerTest, HidingOrARefusedCloseKeepsItAndOthersKeepAClosedOneAlive)
{
    auto hidden = makeController();
    hidden->showWindow();
    hidden->window()->hide();
    settle();
    EXPECT_TRUE(isOpen(hidden));

    auto stubborn = makeController(new StubbornWindow);
    stubborn->showWindow();
    QCloseEvent request;
    QCoreApplication::sendEvent(stubborn->window()->windowHandle(), &request);
    settle();
    EXPECT_TRUE(isOpen(stubborn));
    EXPECT_TRUE(stubborn->window()->isVisible());

    hidden->close();
    settle();
    EXPECT_FALSE(isOpen(hidden));
    ASSERT_TRUE(hidden->window()); // still held here, window and all
    hidden->showWindow();
    EXPECT_TRUE(isOpen(hidden));
}

TEST_F(VKLWindowControllerTest, TheWindowComesToTheCurrentDesktopOnlyWhenTheSettingIsOn)
{
    auto& desktops = tarnix::test::installFake<RecordingDesktops>();
    auto controller = makeController();
    controller->showWindow();
    controller->showWindow();
    EXPECT_EQ(desktops.movedWhileVisible, (std::vector<bool>{false, true}));

    VKLConf::showWorkspaceWindowHere().set(false);
    controller->showWindow();
    EXPECT_EQ(desktops.movedWhileVisible.size(), 2u);
}

// Records the activation token in the environment whenever the window is shown.
class TokenAtShow : public QObject {
public:
    QList<QByteArray> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            seen << qgetenv("XDG_ACTIVATION_TOKEN");
        return false;
    }
};

// A token handed over (by a second launch, the file-manager service, a portal) is in place while
// the window comes forward and gone afterwards: it is good for one activation, and programs
// started later must not inherit it.
TEST_F(VKLWindowControllerTest, AnAdoptedTokenServesTheNextActivationOnly)
{
    auto controller = makeController();
    TokenAtShow recorder;
    controller->window()->installEventFilter(&recorder);
    platform::adoptActivationToken(QStringLiteral("launcher-7_TIME42"));
    controller->showWindow();
    EXPECT_EQ(recorder.seen, QList<QByteArray>{"launcher-7_TIME42"});
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    controller->window()->hide();
    controller->showWindow();
    EXPECT_EQ(recorder.seen, (QList<QByteArray>{"launcher-7_TIME42", ""}));
}

class TagViewController : public VKLViewController {
    Q_OBJECT
};

TEST_F(VKLWindowControllerTest, AViewControllerReportsEachAppearanceByItsClass)
{
    auto& reporter = installRecordingReporter();
    QWidget window;
    auto* controller = new TagViewController;
    controller->setParent(&window);
    window.show();
    controller->hide();
    controller->show();
    window.hide();
    window.show(); // shown again with its window
    EXPECT_EQ(reporter.screenNames(), QStringList(3, QStringLiteral("TagViewController")));
}

} // namespace

#include "VKLWindowControllerTest.moc"
