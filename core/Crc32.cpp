#include "core/Crc32.h"

#ifndef __EMSCRIPTEN__
#include <libdeflate.h>

// libdeflate's: several bytes a cycle, three times zlib's speed.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  return libdeflate_crc32(crc, bytes.data(), bytes.size());
}
#else
#include <array>

// Written here for WebAssembly only, where no build of libdeflate or zlib
// is at hand: the same reflected CRC-32 (polynomial 0xEDB88320), a byte a
// step. The browser tests hold the page's checksums to the tool's.
namespace {
constexpr std::array<uint32_t, 256> kTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();
}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  crc = ~crc;
  for (const uint8_t b : bytes) crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}
#endif
