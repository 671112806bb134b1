#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/GenMap.h"
#include "core/Measures.h"
#include "core/Shape.h"

// What `vorlune-cli stats` reports of one map.
struct TMapStats {
  int32_t Seed = 0;
  std::array<int, TerrainClassCount> Counts{};  // indexed by TerrainClass
  uint32_t Checksum = 0;        // CRC-32 of Terrain in storage order
  std::optional<TShape> Shape;  // of the whole map, when asked for
  std::optional<int> Distance;  // to the sketch of a search, when it has one
};

// Of the map that `map` holds right now (generated from `seed`).
TMapStats MapStatsOf(const TGenMap& map, int32_t seed);

uint32_t TerrainChecksum(const TGenMap& map);
std::array<int, TerrainClassCount> TerrainCounts(const TGenMap& map);
int TerrainCount(const TGenMap& map, TerrainClass c);
