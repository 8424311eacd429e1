/*
 * Computes CRC-32 over a buffer, sixteen bytes per table step. The sixteen tables are built at
 * compile time; step16() folds one 16-byte block into the running value, and crc32Slicing16()
 * drives it, then finishes the tail with the first table alone. crc32() just forwards to it.
 */
#include "VKLCrc32.h"

#include <array>

namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 16>;

constexpr Tables makeTables()
{
    Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        // One shift per bit of the byte: 128 reaches 1 after seven, and the eighth gives
        // 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        tables[0][i] = value;
    }
    // tables[k][i] is the effect of byte i followed by k zero bytes, so each table derives from
    // the one before.
    for (std::size_t k = 1; k < 16; ++k) {
        for (std::size_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    }
    return tables;
}

constexpr Tables kTables = makeTables();

// Little-endian whatever the machine: the compiler turns this into one load where it can.
inline std::uint32_t wordAt(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline std::uint32_t step16(const unsigned char* p, std::uint32_t v)
{
    const auto& t = kTables;
    const std::uint32_t w1 = wordAt(p) ^ v;
    const std::uint32_t w2 = wordAt(p + 4);
    const std::uint32_t w3 = wordAt(p + 8);
    const std::uint32_t w4 = wordAt(p + 12);
    // The earlier a byte, the more bytes follow it: p[0], mixed with v, uses table 15 and p[15]
    // table 0.
    return t[0][w4 >> 24] ^ t[1][(w4 >> 16) & 0xFF] ^ t[2][(w4 >> 8) & 0xFF] ^ t[3][w4 & 0xFF] ^
           t[4][w3 >> 24] ^ t[5][(w3 >> 16) & 0xFF] ^ t[6][(w3 >> 8) & 0xFF] ^ t[7][w3 & 0xFF] ^
           t[8][w2 >> 24] ^ t[9][(w2 >> 16) & 0xFF] ^ t[10][(w2 >> 8) & 0xFF] ^ t[11][w2 & 0xFF] ^
           t[12][w1 >> 24] ^ t[13][(w1 >> 16) & 0xFF] ^ t[14][(w1 >> 8) & 0xFF] ^ t[15][w1 & 0xFF];
}

} // namespace

std::uint32_t crc32(const void* bytes, std::uint64_t count, std::uint32_t previous)
{
    return crc32Slicing16(bytes, count, previous);
}

std::uint32_t crc32Slicing16(const void* bytes, std::uint64_t count, std::uint32_t previous)
{
    if (count == 0)
        return previous;
    const auto* p = static_cast<const unsigned char*>(bytes);
    // Undoes the inversion of the previous return, which lets calls chain.
    std::uint32_t v = ~previous;
    // 100 bytes take one round here and 36 single steps below.
    while (count >= 64) {
        v = step16(p, v);
        v = step16(p + 16, v);
        v = step16(p + 32, v);
        v = step16(p + 48, v);
        p += 64;
        count -= 64;
    }
    while (count-- > 0)
        v = (v >> 8) ^ kTables[0][(v ^ *p++) & 0xFF];
    return ~v;
}
