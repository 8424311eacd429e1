#pragma once

#include "ProcessRunner.h"

namespace platform {

// The real runner, on QProcess. Arguments go to the program as they are, never through a
// shell; a relative program name is looked up in $PATH.
class QtProcessRunner : public ProcessRunner {
public:
    bool startDetached(const LaunchCommand& command) override;
    ProcessResult run(const LaunchCommand& command, int timeoutMilliseconds) override;
};

} // namespace platform
