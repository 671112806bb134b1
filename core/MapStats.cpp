#include "MapStats.h"

#include <zlib.h>

uint32_t TerrainChecksum(const TGenMap& map) {
  return static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), &map.Terrain[0][0], sizeof map.Terrain));
}

std::array<int, TerrainClassCount> TerrainCounts(const TGenMap& map) {
  // One pass per class: each is a plain compare-and-add over 6144 bytes
  // that the compiler does many cells at a time.
  const uint8_t* cells = &map.Terrain[0][0];
  std::array<int, TerrainClassCount> counts{};
  for (int c = 0; c < TerrainClassCount; ++c) {
    int n = 0;
    for (int i = 0; i < MapWidth * MapHeight; ++i) n += cells[i] == c;
    counts[c] = n;
  }
  return counts;
}

TMapStats MapStatsOf(const TGenMap& map, int32_t seed) {
  return {seed, TerrainCounts(map), TerrainChecksum(map)};
}
