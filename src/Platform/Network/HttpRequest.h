#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QObject;

namespace platform {

// One request for the network module (HttpModule.cpp), which the program opens only when the
// first request is sent: Qt Network and the libraries it brings (Kerberos, GSSAPI and more)
// would otherwise load and relocate at every start for a few late, rare requests.
struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    QUrl url;
    QByteArray contentType; // for a body only
    QByteArray body;
    // Called once on the main thread unless the client ends first: the reply's body, or none
    // with the error's text (TLS errors included: certificates are always verified).
    std::function<void(std::optional<QByteArray> body, const QString& error)> done;
};

// The module's two functions, found by these names. `open` makes a session (a QObject that the
// caller owns and deletes; its requests end with it) whose requests give up after
// `transferTimeoutMs` without any bytes moving.
namespace HttpModule {
using Open = QObject* (*)(int transferTimeoutMs);
using Send = void (*)(QObject* session, const HttpRequest& request);
inline constexpr char openName[] = "tarnix_http_open";
inline constexpr char sendName[] = "tarnix_http_send";
} // namespace HttpModule

} // namespace platform
