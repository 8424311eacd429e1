// Starts Qt (offscreen) before the tests run, with HOME and the XDG folders already moved into
// a temporary folder, so not even start-up code can reach the real user's files. Qt's warnings
// about wiring (a bad connection, an ambiguous shortcut, a misplaced layout) fail the test.
#include "TarnixTest.h"
#include "WiringWarnings.h"

#include <QTemporaryDir>

#ifdef TARNIX_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QTemporaryDir processHome;
    if (!processHome.isValid())
        return 2;
    tarnix::test::redirectHomeInto(processHome.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    tarnix::test::installWiringWatch();
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
