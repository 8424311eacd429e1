/*
 * Records each command before choosing the result, so failed starts are kept too.
 */
#include "RecordingProcessRunner.h"

namespace tarnix::test {

bool RecordingProcessRunner::startDetached(const platform::LaunchCommand& command)
{
    detached.push_back(command);
    return startSucceeds;
}

platform::ProcessResult RecordingProcessRunner::run(const platform::LaunchCommand& command,
                                                    int timeoutMilliseconds)
{
    ran.push_back(command);
    // A missing program yields a default-constructed result in place of runResult.
    if (missingPrograms.contains(command.program))
        return {};
    return runResult;
}

} // namespace tarnix::test
