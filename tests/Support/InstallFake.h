#pragma once

#include <memory>

namespace tarnix::test {

// Makes a new fake the shared instance of the interface it implements (through the interface's
// setShared) and returns it; the shared slot owns it until the test ends.
template <class Fake> Fake& installFake()
{
    auto fake = std::make_unique<Fake>();
    Fake& result = *fake;
    Fake::setShared(std::move(fake));
    return result;
}

} // namespace tarnix::test
