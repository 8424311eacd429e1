/*
 * Hands URLs to QDesktopServices and file items to the session bus's file manager. The two item
 * methods differ only in the D-Bus method name they pass on. callFileManager() either calls
 * done(false) before it returns or sends an asynchronous call and reports later, so callers must
 * cope with both timings.
 */
#include "QtSystemDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>

namespace platform {

QtSystemDesktop::QtSystemDesktop()
    : m_calls(std::make_unique<QObject>())
{}

QtSystemDesktop::~QtSystemDesktop() = default;

bool QtSystemDesktop::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void QtSystemDesktop::showItems(const QList<QUrl>& items, std::function<void(bool shown)> done)
{
    callFileManager(QStringLiteral("ShowItems"), items, std::move(done));
}

void QtSystemDesktop::showItemProperties(const QList<QUrl>& items,
                                         std::function<void(bool shown)> done)
{
    callFileManager(QStringLiteral("ShowItemProperties"), items, std::move(done));
}

void QtSystemDesktop::callFileManager(const QString& method, const QList<QUrl>& items,
                                      std::function<void(bool shown)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // While this program serves the file-manager service itself, asking it would only come
    // back here: the caller's fallback applies instead.
    const bool ownService =
        bus.isConnected() && bus.interface() &&
        bus.interface()->serviceOwner(QStringLiteral("org.freedesktop.FileManager1")).value() ==
            bus.baseService();
    if (items.isEmpty() || !bus.isConnected() || ownService) {
        done(false);
        return;
    }
    QStringList uris;
    for (const QUrl& item : items)
        uris.append(item.toString(QUrl::FullyEncoded));
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    // Both methods take the URI list and a startup id, which is not supplied here.
    call << uris << QString();
    // Owned by m_calls until it answers.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), m_calls.get());
    // With m_calls as the context too, destroying this object drops the connection, and done is
    // then never called.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_calls.get(),
                     [watcher, done = std::move(done)] {
                         // The deletion waits for the event loop, so the watcher is still alive
                         // for isError() below. Any error reply counts as not shown.
                         watcher->deleteLater();
                         done(!watcher->isError());
                     });
}

} // namespace platform
