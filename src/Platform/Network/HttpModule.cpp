// Built as a module of its own (libtarnix_network.so), the only code that links Qt Network.
// HttpClient opens it on the first request.

#include "Platform/Network/HttpRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

extern "C" Q_DECL_EXPORT QObject* tarnix_http_open(int transferTimeoutMs)
{
    auto* manager = new QNetworkAccessManager;
    manager->setTransferTimeout(transferTimeoutMs);
    return manager;
}

extern "C" Q_DECL_EXPORT void tarnix_http_send(QObject* session,
                                               const platform::HttpRequest& request)
{
    auto* manager = static_cast<QNetworkAccessManager*>(session);
    QNetworkRequest network(request.url);
    QNetworkReply* reply = nullptr;
    if (request.method == platform::HttpRequest::Method::Post) {
        network.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        reply = manager->post(network, request.body);
    } else {
        reply = manager->get(network);
    }
    // The reply is the manager's child: a session deleted first takes the reply and this
    // connection with it, so `done` never runs after its owner has gone.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = request.done] {
        if (done) {
            if (reply->error() == QNetworkReply::NoError)
                done(reply->readAll(), QString());
            else
                done(std::nullopt, reply->errorString());
        }
        reply->deleteLater();
    });
}
