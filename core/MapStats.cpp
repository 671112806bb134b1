#include "MapStats.h"

#include <zlib.h>

uint32_t TerrainChecksum(const TGenMap& map) {
  return static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), &map.Terrain[0][0], sizeof map.Terrain));
}

TMapStats MapStatsOf(const TGenMap& map, int32_t seed) {
  TMapStats stats;
  stats.Seed = seed;
  for (const auto& column : map.Terrain)
    for (uint8_t cell : column)
      if (cell < TerrainClassCount) ++stats.Counts[cell];
  stats.Checksum = TerrainChecksum(map);
  return stats;
}
