#include "core/Crc32.h"

#include <libdeflate.h>

// libdeflate's: several bytes a cycle, three times zlib's speed.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  return libdeflate_crc32(crc, bytes.data(), bytes.size());
}
