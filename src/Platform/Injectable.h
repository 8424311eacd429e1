#pragma once

#include "SharedInstance.h"

#include <atomic>
#include <memory>
#include <mutex>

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

    Interface& get()
    {
        if (Interface* p = m_pointer.load(std::memory_order_acquire))
            return *p;
        std::lock_guard lock(m_mutex);
        if (!m_owner)
            install(m_makeDefault());
        return *m_owner;
    }

    void set(std::unique_ptr<Interface> service)
    {
        std::unique_ptr<Interface> old;
        std::lock_guard lock(m_mutex);
        old = std::move(m_owner);
        install(std::move(service));
    }

private:
    // Called with the mutex held.
    void install(std::unique_ptr<Interface> service)
    {
        m_owner = std::move(service);
        m_pointer.store(m_owner.get(), std::memory_order_release);
        if (!m_registered) {
            m_registered = true;
            registerSharedReset([this] { reset(); });
        }
    }

    void reset()
    {
        std::unique_ptr<Interface> old;
        std::lock_guard lock(m_mutex);
        m_pointer.store(nullptr, std::memory_order_release);
        old = std::move(m_owner);
        m_registered = false;
    }

    Factory m_makeDefault;
    std::atomic<Interface*> m_pointer{nullptr};
    std::mutex m_mutex;
    std::unique_ptr<Interface> m_owner;
    bool m_registered = false;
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
