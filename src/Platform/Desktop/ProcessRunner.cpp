/*
 * Supplies QtProcessRunner as the default implementation behind the shared runner, and
 * ProcessRunner's destructor.
 */
#include "ProcessRunner.h"

#include "QtProcessRunner.h"

namespace platform {

ProcessRunner::~ProcessRunner() = default;

std::unique_ptr<ProcessRunner> ProcessRunner::makeDefault()
{
    return std::make_unique<QtProcessRunner>();
}

} // namespace platform
