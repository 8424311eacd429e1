#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <set>

// The checksum kinds by their stored raw values (the numbering is stored in the settings, so
// SHA-256 is 2 and SHA-224 is 3).
enum class VKLFileHashType {
    md5 = 0,
    sha128 = 1,
    sha256 = 2,
    sha224 = 3,
    sha384 = 4,
    sha512 = 5,
    crc32 = 6
};

using VKLFileHashTypes = std::set<VKLFileHashType>;
using VKLFileHashResults = std::map<VKLFileHashType, QByteArray>;

// The kind of a raw value; none outside 0 to 6.
std::optional<VKLFileHashType> fileHashTypeFromRaw(qlonglong raw);
// The name shown for a kind ("MD5", "SHA-1", "SHA-256", ..., "CRC-32"). SHA-1 keeps its old
// enumerator name sha128, under which settings and code have always known it.
QString fileHashTypeName(VKLFileHashType type);
// The number of hex digits of a kind's digest.
int fileHashTypeHexLength(VKLFileHashType type);
// The kind whose digest has this many hex digits; none for any other length.
std::optional<VKLFileHashType> fileHashTypeForHexLength(qsizetype length);
// Digest bytes as lower-case hexadecimal, two digits a byte, nothing between.
QString hexString(const QByteArray& digest);
