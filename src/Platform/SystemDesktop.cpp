/*
 * Hands out the program's shared SystemDesktop from one function-local static holder, whose
 * factory makes a QtSystemDesktop; setShared() moves a caller's object into the same holder that
 * shared() reads.
 */
#include "SystemDesktop.h"

#include "Injectable.h"
#include "QtSystemDesktop.h"

namespace platform {

namespace {
Injectable<SystemDesktop>& instance() {
    static Injectable<SystemDesktop> desktop(
        []() -> std::unique_ptr<SystemDesktop> { return std::make_unique<QtSystemDesktop>(); });
    return desktop;
}
} // namespace

SystemDesktop::~SystemDesktop() = default;

SystemDesktop& SystemDesktop::shared() {
    return instance().get();
}

void SystemDesktop::setShared(std::unique_ptr<SystemDesktop> desktop) {
    instance().set(std::move(desktop));
}

} // namespace platform
