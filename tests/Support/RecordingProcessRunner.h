#pragma once

#include "Platform/Desktop/ProcessRunner.h"

#include <vector>

namespace tarnix::test {

// A process runner that starts nothing: it keeps every command it was given, so a test checks
// the exact argument lists, and answers with the results the test chose.
class RecordingProcessRunner : public platform::ProcessRunner {
public:
    bool startDetached(const platform::LaunchCommand& command) override;
    platform::ProcessResult run(const platform::LaunchCommand& command,
                                int timeoutMilliseconds) override;

    std::vector<platform::LaunchCommand> detached; // in the order started
    std::vector<platform::LaunchCommand> ran;
    bool startSucceeds = true;
    platform::ProcessResult runResult{true, false, 0, {}, {}};
    // Programs that are not installed: run() does not start them.
    QStringList missingPrograms;
};

} // namespace tarnix::test
