#pragma once

#include <QProcess>
#include <QString>

// A D-Bus session bus of the test's own, so the program under test registers its services
// where no other program (and no other test) sees them.
class SessionBus {
public:
    SessionBus() = default;
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Starts the daemon; an error text when it cannot.
    QString start();
    // The address for DBUS_SESSION_BUS_ADDRESS.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
