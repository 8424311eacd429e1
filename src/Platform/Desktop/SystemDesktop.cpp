/*
 * Supplies the Qt implementation as the default desktop service, owned by the caller.
 */
#include "SystemDesktop.h"

#include "QtSystemDesktop.h"

namespace platform {

SystemDesktop::~SystemDesktop() = default;

std::unique_ptr<SystemDesktop> SystemDesktop::makeDefault()
{
    return std::make_unique<QtSystemDesktop>();
}

} // namespace platform
