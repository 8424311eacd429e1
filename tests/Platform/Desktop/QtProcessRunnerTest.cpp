#include "Platform/Desktop/QtProcessRunner.h"

#include "Platform/Files/FileName.h"
#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Names that are not UTF-8 are held losslessly (a lone surrogate per byte); the program must
// get the file's bytes, not their UTF-8 replacement.
TEST_F(QtProcessRunnerTest, NamesThatAreNotUtf8ReachTheProgramByteForByte)
{
    const QByteArray name("caf\xE9 \x80.txt");
    const QString lossless = platform::decodeFileName(name);
    QtProcessRunner runner;
    const auto printed =
        runner.run({"/bin/sh", {"-c", "printf '[%s]' \"$1\"", "sh", lossless}, ""}, 10000);
    EXPECT_TRUE(printed.succeeded());
    EXPECT_EQ(printed.standardOutput, "[" + name + "]");

    // A detached program too, started in a folder with such a name.
    const QString folder = path("dir") + platform::decodeFileName("\xFF");
    ASSERT_EQ(::mkdir(platform::encodeFileName(folder).constData(), 0700), 0);
    ASSERT_TRUE(runner.startDetached(
        {"/bin/sh",
         {"-c", "printf '%s' \"$1\" > out.tmp && mv out.tmp out.txt", "sh", lossless},
         folder}));
    const QByteArray out = platform::encodeFileName(folder) + "/out.txt";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::access(out.constData(), F_OK) == 0; }, 10000));
    char bytes[64] = {};
    const int fd = ::open(out.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    EXPECT_EQ(QByteArray(bytes, int(got)), name);
    // The temporary folder's own clean-up cannot remove a name that is not UTF-8.
    ::unlink(out.constData());
    ::rmdir(platform::encodeFileName(folder).constData());
    EXPECT_FALSE(runner.startDetached({"/bin/sh", {}, path("missing folder")}));
}
