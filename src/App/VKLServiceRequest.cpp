/*
 * Builds a request URL from a base and a path, and a form body from key and value pairs. url
 * checks the base before joining, so a base that fails yields none rather than a partly built
 * address.
 */
#include "VKLServiceRequest.h"

#include "Platform/Runtime/Logging.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace VKLServiceRequest {

namespace {

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QUrl gives hosts that are addresses in their plain form (IPv6 without brackets).
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    // In a mapped address the IPv4 part starts at byte 12.
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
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
    // Trailing slashes go, so "/api/" and "/v1" join as "/api/v1"; the path must bring its own
    // leading slash.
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
        // An "&" or "=" inside a key or value is encoded, so it cannot pass for a separator; a
        // space becomes %20.
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace VKLServiceRequest
