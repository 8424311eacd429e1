#include "VKLSpaceFileName.h"

#include <QByteArray>
#include <QUrl>
#include <cstring>

namespace {

// The characters a URL host may hold unencoded, beside the ASCII letters and digits.
constexpr char kKeptPunctuation[] = "-._~!$&'()*+,;=:[]";

bool isKept(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr(kKeptPunctuation, c));
}

} // namespace

const QString& VKLSpaceFileName::extension()
{
    static const QString ext = QStringLiteral(".tn");
    return ext;
}

std::optional<QString> VKLSpaceFileName::fileName(const QString& name)
{
    if (!name.isValidUtf16())
        return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = name.toUtf8();
    QString encoded;
    encoded.reserve(bytes.size() + extension().size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (isKept(c) && !(i == 0 && c == '.')) {
            encoded += QLatin1Char(c);
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        encoded += QLatin1Char('%');
        encoded += QLatin1Char(kHex[byte >> 4]);
        encoded += QLatin1Char(kHex[byte & 0xF]);
    }
    return encoded + extension();
}

std::optional<QString> VKLSpaceFileName::spaceName(const QString& fileName)
{
    if (!fileName.endsWith(extension()))
        return std::nullopt;
    const QString encoded = fileName.chopped(extension().size());
    // Decoding leniently and then asking for the same file name back refuses every file name
    // our encoding cannot have made: a stray "%", lower-case digits, bytes that are not UTF-8,
    // characters that should have been encoded.
    const QString name = QUrl::fromPercentEncoding(encoded.toLatin1());
    if (encoded.size() == 0 || VKLSpaceFileName::fileName(name) != fileName)
        return std::nullopt;
    return name;
}
