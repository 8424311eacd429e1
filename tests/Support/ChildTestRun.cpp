/*
 * Reruns the current test in a child process and carries its outcome over to the running test. A
 * filter built from the running test's name limits the child to that test, and the child's exit
 * status and printed output then decide between failure, skip and pass.
 */
#include "ChildTestRun.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tarnix::test {

namespace {

constexpr int kChildTimeoutMs = 120'000;

} // namespace

QString currentTestFilter()
{
    // GoogleTest gives null outside a running test, so this may only be called from within one.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name());
}

void runCurrentTestInChild(QProcess& child, const QString& what, const QStringList& launcher,
                           const QString& executable)
{
    // The first element is the program to start: the launcher if there is one, otherwise the test
    // executable.
    const QStringList command =
        launcher + QStringList{executable.isEmpty() ? QCoreApplication::applicationFilePath()
                                                    : executable,
                               QStringLiteral("--gtest_filter=") + currentTestFilter()};
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(command.first(), command.mid(1));
    const std::string name = what.toStdString();
    if (!child.waitForFinished(kChildTimeoutMs)) {
        // The second wait collects the killed process, so its remaining output can be read.
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the " << name << " did not finish:\n" << child.readAll().toStdString();
        return;
    }
    const QByteArray output = child.readAll();
    // The order matters: a skipped run also exits with 0, and so can a filter that matches
    // nothing, hence the final look for one passed test. GTEST_SKIP returns from its function,
    // here only from the lambda.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        ADD_FAILURE() << "the " << name << " failed:\n" << output.toStdString();
    else if (output.contains("[  SKIPPED ]"))
        [&] { GTEST_SKIP() << "skipped in the " << name; }();
    else if (!output.contains("[  PASSED  ] 1 test"))
        ADD_FAILURE() << "the " << name << " ran no test:\n" << output.toStdString();
}

} // namespace tarnix::test
