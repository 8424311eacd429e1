// A connection, shortcut or layout wired wrong only warns at run time; every test executable
// turns those warnings into failures, also while a test captures the log.
#include "Support/LogCapture.h"
#include "Support/WiringWarnings.h"

#include <QObject>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tarnix::test {
namespace {

// Kept as a plain function so that both failure tests below provoke the very same warning and
// differ only in whether the log is being captured.
void connectToMissingSignal()
{
    QObject sender;
    QObject receiver;
    // SIGNAL and SLOT turn into strings, so this compiles and the missing signal is noticed only
    // when connect runs. deleteLater is a real QObject slot, which leaves the signal as the one
    // thing wrong.
    QObject::connect(&sender, SIGNAL(neverSent()), &receiver, SLOT(deleteLater()));
}

TEST(WiringWatch, BadConnectionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(connectToMissingSignal(), "QObject::connect");
}

TEST(WiringWatch, BadConnectionFailsWhileTheLogIsCaptured)
{
    LogCapture capture;
    EXPECT_NONFATAL_FAILURE(connectToMissingSignal(), "No such signal");
}

TEST(WiringWatch, TellsWiringWarningsFromOtherWarnings)
{
    struct Case {
        const char* text;
        bool wiring;
    };
    // Matching the start of the text is not enough: the systemTrayWindowChanged row begins like
    // the first row, "QObject::connect: No such signal", and is still expected to be no wiring
    // warning.
    const Case cases[] = {
        {"QObject::connect: No such signal QObject::neverSent()", true},
        {"QObject::connect: Incompatible sender/receiver arguments", true},
        {"QAction::event: Ambiguous shortcut overload: Ctrl+N", true},
        {"QWidget::setLayout: Attempting to set QLayout \"\" on QWidget \"\", which already has a "
         "layout",
         true},
        {"QFile::open: File not found", false},
        {"QObject::connect: No such signal "
         "QPlatformNativeInterface::systemTrayWindowChanged(QScreen*)",
         false},
        {"could not read the trash info file", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWiringWarning(QString::fromUtf8(c.text)), c.wiring) << c.text;
}

} // namespace
} // namespace tarnix::test
