#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

// Addresses and bodies of the requests to the maker's services, which carry the device id.
namespace VKLServiceRequest {

using Fields = QList<std::pair<QString, QString>>;

// How long a request may go without any bytes moving before it is given up.
inline constexpr int transferTimeoutMs = 15000;

// `base` + `path`, where base is "https://host[:port]" (plain "http" only to the loopback
// host, for tests). None when base is empty (nothing is configured) and, with one logged line,
// when it is not such an address.
std::optional<QUrl> url(const QString& base, const QString& path);

// "k=v&k=v" with keys and values percent-encoded whole: "+" and "&" in a value stay data.
QByteArray formEncode(const Fields& fields);

} // namespace VKLServiceRequest
