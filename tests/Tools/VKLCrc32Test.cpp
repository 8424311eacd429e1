/*
 * Checks the program's crc32() against zlib's on repeatable pseudo-random bytes, over lengths,
 * alignments, start values and splits. Its arguments run bytes, count, start, while zlib's crc32_z
 * takes the start first; zlibCrc() hides that difference.
 */
#include "Tools/VKLCrc32.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>
#include <zlib.h>

namespace {

std::vector<unsigned char> randomBytes(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<unsigned char> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(generator());
    return bytes;
}

std::uint32_t zlibCrc(const unsigned char* bytes, size_t count, std::uint32_t start = 0)
{
    return std::uint32_t(crc32_z(start, bytes, count));
}

} // namespace

TEST(VKLCrc32Test, MatchesZlibAroundTheFastStepAndAtOddAddresses)
{
    // The seven spare bytes keep the largest case, 4096 bytes from offset 7, inside the buffer.
    const auto bytes = randomBytes(4096 + 7, 1);
    for (size_t count : {0, 1, 15, 16, 63, 64, 65, 127, 128, 129, 1000, 4096}) {
        for (size_t offset : {0, 1, 2, 3, 7}) {
            EXPECT_EQ(crc32(bytes.data() + offset, count, 0), zlibCrc(bytes.data() + offset, count))
                << count << " bytes at offset " << offset;
        }
    }
    EXPECT_EQ(crc32("123456789", 9, 0), 0xCBF43926u);
    // No bytes must leave the start value as it was. zlib is no reference here, as it answers 0
    // for a null buffer.
    EXPECT_EQ(crc32(nullptr, 0, 0x1234u), 0x1234u);
}

TEST(VKLCrc32Test, AnySplitGivesTheValueOfOneCall)
{
    const auto bytes = randomBytes(300, 2);
    const std::uint32_t whole = crc32(bytes.data(), bytes.size(), 0);
    // Both ends are included, so at 0 and at 300 one of the two calls gets no bytes.
    for (size_t split = 0; split <= bytes.size(); ++split) {
        const std::uint32_t first = crc32(bytes.data(), split, 0);
        EXPECT_EQ(crc32(bytes.data() + split, bytes.size() - split, first), whole) << split;
    }
    // Another start value chains as zlib does.
    EXPECT_EQ(crc32(bytes.data(), 100, 0xDEADBEEF), zlibCrc(bytes.data(), 100, 0xDEADBEEF));
}
