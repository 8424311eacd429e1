#pragma once

#include "SharedInstance.h"

#include <memory>

namespace platform {

// The single instance of a service reached through an interface: the real implementation is
// made on first use, and the application or a test can put another one in its place (a fake
// that records what would have reached the desktop, or the widget-based presenter the UI
// installs at start). Tests drop it between cases like every shared instance.
template <class Interface> class Injectable {
public:
    using Factory = std::unique_ptr<Interface> (*)();

    explicit Injectable(Factory makeDefault)
        : m_makeDefault(makeDefault)
    {}

    Interface& get() { return m_instance.get(m_makeDefault); }
    void set(std::unique_ptr<Interface> service) { m_instance.set(std::move(service)); }

private:
    Factory m_makeDefault;
    SharedInstance<Interface> m_instance;
};

// Base of a service interface with one application-wide instance: gives the interface its
// static shared() and setShared(). The interface declares
// `static std::unique_ptr<Interface> makeDefault();` (the real implementation) and befriends
// this base when it keeps that private.
template <class Interface> class InjectableService {
public:
    static Interface& shared() { return slot().get(); }
    static void setShared(std::unique_ptr<Interface> service) { slot().set(std::move(service)); }

private:
    static Injectable<Interface>& slot()
    {
        static Injectable<Interface> instance(&Interface::makeDefault);
        return instance;
    }
};

} // namespace platform
