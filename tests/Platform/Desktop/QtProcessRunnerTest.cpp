#include "Platform/Desktop/QtProcessRunner.h"

#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QTest>

using platform::LaunchCommand;
using platform::QtProcessRunner;

class QtProcessRunnerTest : public tarnix::test::TarnixTest {};

TEST_F(QtProcessRunnerTest, ArgumentsReachTheProgramUnchanged)
{
    const QStringList odd{"a b", "it's", "\"q\"", "$HOME", "; rm -rf ~", "*", ""};
    // The shell script prints its arguments; the arguments themselves never meet a shell.
    const auto result = QtProcessRunner().run(
        {"/bin/sh", QStringList{"-c", "printf '[%s]' \"$@\"", "sh"} + odd, path("")}, 10000);
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(QString::fromUtf8(result.standardOutput),
              "[a b][it's][\"q\"][$HOME][; rm -rf ~][*][]");
}

TEST_F(QtProcessRunnerTest, ReportsExitCodesMissingProgramsAndTimeouts)
{
    QtProcessRunner runner;
    const auto failing = runner.run({"/bin/sh", {"-c", "echo oops >&2; exit 3"}, ""}, 10000);
    EXPECT_TRUE(failing.started);
    EXPECT_EQ(failing.exitCode, 3);
    EXPECT_EQ(failing.standardError, "oops\n");
    EXPECT_FALSE(failing.succeeded());

    EXPECT_FALSE(runner.run({"/nonexistent/program", {}, ""}, 10000).started);
    EXPECT_FALSE(runner.startDetached({"/nonexistent/program", {}, ""}));

    // Standard input is closed, so a helper that reads it goes on at once.
    const auto reader = runner.run({"/bin/sh", {"-c", "read line; echo done"}, ""}, 10000);
    EXPECT_TRUE(reader.succeeded());
    EXPECT_EQ(reader.standardOutput, "done\n");
    const auto slow = runner.run({"/bin/sleep", {"30"}, ""}, 50);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.succeeded());
}

TEST_F(QtProcessRunnerTest, ADetachedProcessRunsInItsWorkingDirectory)
{
    makeDir(path("work dir"));
    ASSERT_TRUE(QtProcessRunner().startDetached(
        {"/bin/sh", {"-c", "pwd > out.tmp && mv out.tmp out.txt"}, path("work dir")}));
    QFile out(path("work dir/out.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.exists(); }, 10000));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()).trimmed(), path("work dir"));
}
