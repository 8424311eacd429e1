/*
 * Describes the checksum kinds: from a stored number to a kind, from a kind to its name and hex
 * length, from a length back to the kind, and from digest bytes to text.
 */
#include "VKLFileHashType.h"

std::optional<VKLFileHashType> fileHashTypeFromRaw(qlonglong raw)
{
    if (raw < 0 || raw > 6)
        return std::nullopt;
    return static_cast<VKLFileHashType>(raw);
}

QString fileHashTypeName(VKLFileHashType type)
{
    switch (type) {
    case VKLFileHashType::md5:
        return QStringLiteral("MD5");
    case VKLFileHashType::sha128:
        // sha128 is SHA-1; its digest has 160 bits, hence the 40 digits below.
        return QStringLiteral("SHA-1");
    case VKLFileHashType::sha256:
        return QStringLiteral("SHA-256");
    case VKLFileHashType::sha224:
        return QStringLiteral("SHA-224");
    case VKLFileHashType::sha384:
        return QStringLiteral("SHA-384");
    case VKLFileHashType::sha512:
        return QStringLiteral("SHA-512");
    case VKLFileHashType::crc32:
        return QStringLiteral("CRC-32");
    }
    return {};
}

// Two digits per digest byte: the 32 bytes of SHA-256 make 64.
int fileHashTypeHexLength(VKLFileHashType type)
{
    switch (type) {
    case VKLFileHashType::md5:
        return 32;
    case VKLFileHashType::sha128:
        return 40;
    case VKLFileHashType::sha256:
        return 64;
    case VKLFileHashType::sha224:
        return 56;
    case VKLFileHashType::sha384:
        return 96;
    case VKLFileHashType::sha512:
        return 128;
    case VKLFileHashType::crc32:
        return 8;
    }
    return 0;
}

std::optional<VKLFileHashType> fileHashTypeForHexLength(qsizetype length)
{
    // The seven lengths all differ, so a length names at most one kind: 56 gives SHA-224, 33
    // nothing.
    for (int raw = 0; raw <= 6; ++raw) {
        const auto type = static_cast<VKLFileHashType>(raw);
        if (fileHashTypeHexLength(type) == length)
            return type;
    }
    return std::nullopt;
}

QString hexString(const QByteArray& digest)
{
    // Lower case with leading zeros kept: the byte 0x0A becomes 0a.
    return QString::fromLatin1(digest.toHex());
}
