#include "QtProcessRunner.h"

#include <QProcess>

namespace platform {

namespace {
void prepare(QProcess& process, const LaunchCommand& command)
{
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.workingDirectory.isEmpty())
        process.setWorkingDirectory(command.workingDirectory);
}
} // namespace

bool QtProcessRunner::startDetached(const LaunchCommand& command)
{
    if (command.program.isEmpty())
        return false;
    QProcess process;
    prepare(process, command);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

ProcessResult QtProcessRunner::run(const LaunchCommand& command, int timeoutMilliseconds)
{
    ProcessResult result;
    if (command.program.isEmpty())
        return result;
    QProcess process;
    prepare(process, command);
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
