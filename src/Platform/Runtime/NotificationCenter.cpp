#include "NotificationCenter.h"

#include "MainThread.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

struct Observer {
    quint64 id;
    QString name;
    NotificationCenter::Handler handler;
    std::atomic<bool> active{true};
};

class NotificationRegistry {
public:
    quint64 add(const QString& name, NotificationCenter::Handler handler)
    {
        std::lock_guard lock(m_mutex);
        auto observer = std::make_shared<Observer>();
        observer->id = ++m_lastId;
        observer->name = name;
        observer->handler = std::move(handler);
        m_observers.push_back(std::move(observer));
        return m_lastId;
    }

    void remove(quint64 id)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_observers, [id](const std::shared_ptr<Observer>& observer) {
            if (observer->id != id)
                return false;
            observer->active = false;
            return true;
        });
    }

    std::vector<std::shared_ptr<Observer>> observersOf(const QString& name) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::shared_ptr<Observer>> matching;
        for (const auto& observer : m_observers) {
            if (observer->name == name)
                matching.push_back(observer);
        }
        return matching;
    }

private:
    mutable std::mutex m_mutex;
    quint64 m_lastId = 0;
    std::vector<std::shared_ptr<Observer>> m_observers;
};

ObserverToken::ObserverToken(std::weak_ptr<NotificationRegistry> registry, quint64 id)
    : m_registry(std::move(registry))
    , m_id(id)
{}

ObserverToken::~ObserverToken()
{
    reset();
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_registry(std::move(other.m_registry))
    , m_id(std::exchange(other.m_id, 0))
{}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        reset();
        m_registry = std::move(other.m_registry);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void ObserverToken::reset()
{
    if (m_id == 0)
        return;
    if (auto registry = m_registry.lock())
        registry->remove(m_id);
    m_id = 0;
    m_registry.reset();
}

NotificationCenter::NotificationCenter()
    : m_registry(std::make_shared<NotificationRegistry>())
{}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::observe(const QString& name, Handler handler)
{
    return ObserverToken(m_registry, m_registry->add(name, std::move(handler)));
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) const
{
    const Notification notification{name, userInfo};
    // Observers removed while earlier ones run (a view closing itself) are skipped.
    for (const auto& observer : m_registry->observersOf(name)) {
        if (observer->active)
            observer->handler(notification);
    }
}

void NotificationCenter::postOnMainThread(const QString& name, const QVariantMap& userInfo) const
{
    std::weak_ptr<NotificationRegistry> registry = m_registry;
    runOnMainThread([this, registry, name, userInfo] {
        if (registry.lock())
            post(name, userInfo);
    });
}

} // namespace platform
