#include "VKLServiceRequest.h"

#include "Platform/Runtime/Logging.h"

#include <QHostAddress>

namespace VKLServiceRequest {

namespace {

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::optional<QUrl> url(const QString& base, const QString& path)
{
    if (base.isEmpty())
        return std::nullopt;
    QUrl result(base, QUrl::StrictMode);
    const QString scheme = result.scheme().toLower();
    const bool allowed = result.isValid() && !result.host().isEmpty() &&
                         result.userInfo().isEmpty() && !result.hasQuery() &&
                         !result.hasFragment() &&
                         (scheme == QLatin1String("https") ||
                          (scheme == QLatin1String("http") && isLoopback(result.host())));
    if (!allowed) {
        qCWarning(lcApp).noquote()
            << "refused to send to" << base << "(only https, or http to this machine)";
        return std::nullopt;
    }
    QString joined = result.path();
    while (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    result.setPath(joined + path);
    return result;
}

QByteArray formEncode(const Fields& fields)
{
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace VKLServiceRequest
