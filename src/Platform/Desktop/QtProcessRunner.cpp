#include "QtProcessRunner.h"

#include "Platform/Files/FileName.h"

#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// A command as the kernel takes it. Names that are not UTF-8 are held losslessly in our strings
// (U+DC80..U+DCFF for each such byte); QProcess would hand them over re-encoded, so the program
// got another file's name. Here every string goes out as its exact bytes.
class NativeCommand {
public:
    // Absent when the program cannot be found or the working folder does not exist.
    static std::optional<NativeCommand> of(const LaunchCommand& command)
    {
        QString program = command.program;
        if (!program.contains(QLatin1Char('/')))
            program = QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return std::nullopt;
        NativeCommand native;
        native.m_program = encodeFileName(program);
        native.m_workingDirectory = encodeFileName(command.workingDirectory);
        struct stat facts {};
        if (!native.m_workingDirectory.isEmpty() &&
            (::stat(native.m_workingDirectory.constData(), &facts) != 0 || !S_ISDIR(facts.st_mode)))
            return std::nullopt;
        native.m_arguments.push_back(native.m_program);
        for (const QString& argument : command.arguments)
            native.m_arguments.push_back(encodeFileName(argument));
        return native;
    }

    const QByteArray& program() const { return m_program; }

    // The null-terminated argument vector; valid while the command lives unchanged.
    std::vector<char*> argv()
    {
        std::vector<char*> argv;
        for (QByteArray& argument : m_arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return argv;
    }

    // In a forked child (only calls that are safe between fork and exec). Both set errno when
    // they fail; exec returns only then.
    bool enterWorkingDirectory() const
    {
        return m_workingDirectory.isEmpty() || ::chdir(m_workingDirectory.constData()) == 0;
    }
    void exec(char* const* argv) const { ::execv(m_program.constData(), argv); }

private:
    QByteArray m_program;
    QByteArray m_workingDirectory;
    std::vector<QByteArray> m_arguments;
};

void reportErrno(int pipe)
{
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(pipe, &error, sizeof error);
}

// Starts the program in a grandchild that init adopts (nothing to reap), in its own session,
// with standard input closed. True when the program itself was started: the report pipe closes
// on exec and carries the errno of a failed start instead.
bool spawnDetached(NativeCommand& command)
{
    auto argv = command.argv();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const int nullInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0)
                reportErrno(report[1]);
            ::_exit(grandchild < 0 ? 127 : 0);
        }
        ::setsid();
        if (nullInput >= 0)
            ::dup2(nullInput, STDIN_FILENO);
        if (command.enterWorkingDirectory())
            command.exec(argv.data());
        reportErrno(report[1]);
        ::_exit(127);
    }
    ::close(report[1]);
    if (nullInput >= 0)
        ::close(nullInput);
    if (child < 0) {
        ::close(report[0]);
        return false;
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == 0;
}

} // namespace

bool QtProcessRunner::startDetached(const LaunchCommand& command)
{
    if (command.program.isEmpty())
        return false;
    auto native = NativeCommand::of(command);
    return native && spawnDetached(*native);
}

ProcessResult QtProcessRunner::run(const LaunchCommand& command, int timeoutMilliseconds)
{
    ProcessResult result;
    if (command.program.isEmpty())
        return result;
    auto native = NativeCommand::of(command);
    if (!native)
        return result;
    auto argv = native->argv();
    // QProcess forks, collects the output and keeps the time; the program itself is started
    // with the exact bytes. Should that fail, QProcess's own start fails the same way.
    QProcess process;
    process.setProgram(decodeFileName(native->program()));
    process.setArguments(command.arguments);
    process.setChildProcessModifier([&native, &argv] {
        if (!native->enterWorkingDirectory())
            ::_exit(127);
        native->exec(argv.data());
    });
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMilliseconds)) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished();
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    if (!result.timedOut && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace platform
