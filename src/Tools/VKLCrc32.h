#pragma once

#include <cstdint>

// The reflected CRC-32 of gzip, PNG and zlib (polynomial 0xEDB88320). Chainable: the result of
// one call is the start value of the next, and the first call starts from 0. Any thread.
std::uint32_t crc32(const void* bytes, std::uint64_t count, std::uint32_t previous);
// Sixteen bytes per step with sixteen table lookups; one byte at a time only for the tail.
std::uint32_t crc32Slicing16(const void* bytes, std::uint64_t count, std::uint32_t previous);
