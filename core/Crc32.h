#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The CRC-32 of zlib and PNG, continued from `crc` (0 to start): the
// checksum of maps and sketches, and of the search's recorded output.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
inline uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0) {
  return Crc32({static_cast<const uint8_t*>(data), size}, crc);
}
