/*
 * Keeps the one process runner of the program. shared() makes a QtProcessRunner on first use
 * unless setShared() has already put another in; both go through the same function-local static.
 */
#include "ProcessRunner.h"

#include "Injectable.h"
#include "QtProcessRunner.h"

namespace platform {

namespace {
Injectable<ProcessRunner>& instance() {
    static Injectable<ProcessRunner> runner(
        []() -> std::unique_ptr<ProcessRunner> { return std::make_unique<QtProcessRunner>(); });
    return runner;
}
} // namespace

ProcessRunner::~ProcessRunner() = default;

ProcessRunner& ProcessRunner::shared() {
    return instance().get();
}

void ProcessRunner::setShared(std::unique_ptr<ProcessRunner> runner) {
    instance().set(std::move(runner));
}

} // namespace platform
