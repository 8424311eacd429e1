#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Tests start every case from fresh service objects; the services that live for the whole
// process register here how to drop their single instance.
void registerSharedReset(std::function<void()> reset);
// Drops every registered single instance, newest first. Tests only.
void resetSharedInstances();

// The single instance of a service: made on first use by a thread-safe once-initialisation
// and kept until the process ends (or a test resets it).
template <class T> class SharedInstance {
public:
    template <class Make> T& get(Make make)
    {
        if (T* p = m_pointer.load(std::memory_order_acquire))
            return *p;
        std::lock_guard lock(m_mutex);
        if (!m_owner)
            install(make());
        return *m_owner;
    }

    T& get()
    {
        return get([] { return std::make_unique<T>(); });
    }

    // Puts another instance in place (a fake in tests, the widget version at start-up).
    void set(std::unique_ptr<T> instance)
    {
        std::unique_ptr<T> old;
        std::lock_guard lock(m_mutex);
        old = std::move(m_owner);
        install(std::move(instance));
    }

    void reset()
    {
        std::unique_ptr<T> old;
        {
            std::lock_guard lock(m_mutex);
            m_pointer.store(nullptr, std::memory_order_release);
            old = std::move(m_owner);
            m_registered = false;
        }
    }

private:
    // With the mutex held. Registers the reset once per life of an instance: a reset empties
    // the registry, so the next instance registers again.
    void install(std::unique_ptr<T> instance)
    {
        m_owner = std::move(instance);
        m_pointer.store(m_owner.get(), std::memory_order_release);
        if (!m_registered) {
            m_registered = true;
            registerSharedReset([this] { reset(); });
        }
    }

    std::atomic<T*> m_pointer{nullptr};
    bool m_registered = false;
    std::mutex m_mutex;
    std::unique_ptr<T> m_owner;
};

} // namespace platform
