#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace platform {

struct Notification {
    QString name;
    QVariantMap userInfo;
};

class NotificationRegistry;

// Keeps an observation alive; destroying (or resetting) it stops the delivery. Owners hold
// their tokens as members, so an observer can never outlive the object it calls.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(std::weak_ptr<NotificationRegistry> registry, quint64 id);
    ~ObserverToken();
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    void reset();
    bool isActive() const { return m_id != 0; }

private:
    std::weak_ptr<NotificationRegistry> m_registry;
    quint64 m_id = 0;
};

// The program's notification centre: a name with a map of user info, delivered synchronously
// on the posting thread to every observer of that name, in the order they registered.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();

    static NotificationCenter& defaultCenter();

    [[nodiscard]] ObserverToken observe(const QString& name, Handler handler);
    void post(const QString& name, const QVariantMap& userInfo = {}) const;
    // Posts from the main thread's event loop, later; callable from any thread.
    void postOnMainThread(const QString& name, const QVariantMap& userInfo = {}) const;

private:
    std::shared_ptr<NotificationRegistry> m_registry;
};

} // namespace platform
